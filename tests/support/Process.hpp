#pragma once
// Runs a program (a path, or a name looked up on PATH) to its end and keeps what it printed, for
// tests of the real binary.

#include <string>
#include <vector>

struct ProcessResult {
  int status = -1;  // exit status, or -signal when it was killed
  std::string out;
  std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv);
// The command line that runs `argv` in a window on a virtual display (xvfb-run).
std::vector<std::string> UnderVirtualDisplay(std::vector<std::string> argv);
// The same, but the program is killed with SIGKILL once it has run `milliseconds`.
ProcessResult RunProcessKilledAfter(const std::vector<std::string>& argv, int milliseconds);
