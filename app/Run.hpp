#pragma once
// Boots the game from the command line and runs it until it quits.

#include <string>
#include <vector>

// Returns the process exit status: 0 after a normal run, 2 for command-line and script errors,
// 1 when the game cannot start at all.
int RunRiddlet(const std::string& binary, const std::vector<std::string>& args);
