/*
 * Starts the opener as a child process and returns without waiting for it to finish.
 */
#include "platform/window/DesktopLinks.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/log/Log.hpp"

extern char** environ;

void OpenWithDesktop(const std::string& url) {
  std::string program = "xdg-open";
  // The argument list must end with a null pointer. The URL is a single argument, whatever
  // characters it holds.
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // The error number is the return value, not errno, so strerror takes it directly.
  int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed) {
    Log::Error(std::string("Cannot open the link: xdg-open did not start (") + std::strerror(failed) + ")");
    return;
  }
  // Reaped aside so the opener leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}
