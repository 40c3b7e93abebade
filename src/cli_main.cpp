// debtrix-cli: the command line's program, which `debtrix SUBCOMMAND ...`
// becomes (argv[1] is the subcommand, argv[0] still "debtrix").
#include <cstdio>
#include <exception>
#include <new>

#include "cli/command_line.h"
#include "cli/subcommands.h"

int main(int argc, char** argv) {
  if (argc < 2 || !debtrix::IsSubcommand(argv[1])) {
    std::fputs("debtrix-cli: run as debtrix SUBCOMMAND [OPTIONS]\n", stderr);
    return debtrix::kExitUsage;
  }
  // No failure on the command line ends in an abort (and the unwinding
  // removes a half-written output file).
  try {
    return debtrix::RunCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("debtrix: out of memory\n", stderr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "debtrix: %s\n", error.what());
  } catch (...) {
    std::fputs("debtrix: stopped by an unexpected error\n", stderr);
  }
  return 1;
}
