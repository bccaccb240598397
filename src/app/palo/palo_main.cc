// palo: the command-line companion of the desktop program.
#include <unistd.h>

#include <iostream>

#include "app/palo/commands.h"

int main(int argc, char** argv) {
  // Word lists go through standard input and output in pieces; nothing
  // here prints through C's stdio.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  wadorimina::palo::Terminal terminal{std::cin, std::cout, std::cerr,
                                      isatty(STDIN_FILENO) != 0,
                                      isatty(STDERR_FILENO) != 0};
  const wadorimina::palo::Environment environment{
      wadorimina::app::Surroundings::OfThisProcess(), {}, {}};
  return wadorimina::palo::RunPalo(args, terminal, environment);
}
