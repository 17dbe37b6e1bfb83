/*
 * Passes the program's path and its arguments separately to RunRiddlet.
 */
#include <string>
#include <vector>

#include "app/Run.hpp"

int main(int argc, char** argv) {
  return RunRiddlet(argv[0], std::vector<std::string>(argv + 1, argv + argc));
}
