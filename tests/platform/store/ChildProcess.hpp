#pragma once
// A forked copy of the test that does one thing and reports through a pipe, so a test can kill a
// process at a known point or give it limits the test process must not have. The child never
// returns into the test framework; it is killed and reaped when this object ends.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

class ChildProcess {
 public:
  // `body` runs in the child with the write end of the pipe; the child ends when it returns.
  explicit ChildProcess(const std::function<void(int reportFd)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(fds[0]);
      body(fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    report_ = fds[0];
  }
  ~ChildProcess() {
    Kill();
    ::close(report_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next byte the child reported; -1 once it ended without reporting more.
  int ReadByte() {
    unsigned char byte;
    return ::read(report_, &byte, 1) == 1 ? byte : -1;
  }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  static void Report(int reportFd, char byte) { (void)!::write(reportFd, &byte, 1); }

 private:
  pid_t pid_ = -1;
  int report_ = -1;
};
