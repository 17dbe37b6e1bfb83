/*
 * Starts a child program, collects its standard output and standard error through two pipes, and
 * turns its wait status into one number. Both public runners end in Run and differ only in the
 * deadline they hand it. UnderVirtualDisplay starts nothing: it puts a wrapper in front of a
 * command line, which the caller then gives to either runner.
 */
#include "tests/support/Process.hpp"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

extern char** environ;

namespace {

// A negative killAfterMilliseconds means no deadline, while 0 kills the child on the first pass of
// the loop.
ProcessResult Run(const std::vector<std::string>& argv, int killAfterMilliseconds) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies of the write ends must go, or read would never report the end of the
  // output.
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  ProcessResult result;
  // Both pipes are watched together, because a child that fills one pipe while the parent waits on
  // the other would block for good.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  char buffer[4096];
  auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMilliseconds);
  bool killed = false;
  while (open > 0) {
    int wait = -1;
    if (killAfterMilliseconds >= 0 && !killed) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        // The loop goes on after the kill, now without a timeout, so output already in the pipes
        // is still collected.
        kill(pid, SIGKILL);
        killed = true;
      } else {
        wait = static_cast<int>(left.count());
      }
    }
    if (poll(fds, 2, wait) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the closed pipe can keep its slot.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit with 3 gives 3, and a death by SIGKILL gives -9.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  return result;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv) { return Run(argv, -1); }

std::vector<std::string> UnderVirtualDisplay(std::vector<std::string> argv) {
  // No leak check in the sanitiser build for a window run: SDL's X11 video backend and its D-Bus
  // helper keep about 1 KB for the life of the process, in libraries SDL loads itself and unloads
  // at quit, so the report can neither name nor suppress them.
  argv.insert(argv.begin(), {"/usr/bin/env", "ASAN_OPTIONS=detect_leaks=0", "xvfb-run", "-a", "-s",
                             "-screen 0 1280x1024x24"});
  return argv;
}

ProcessResult RunProcessKilledAfter(const std::vector<std::string>& argv, int milliseconds) {
  return Run(argv, milliseconds);
}
