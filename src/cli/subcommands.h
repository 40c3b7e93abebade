// The subcommands by name, without the command line itself: what the
// interactive program needs to tell a subcommand from its own options and
// to list them in its --help, and where the command line's own program is.
//
//   IsSubcommand("payment") -> true      IsSubcommand("--help") -> false
//   SubcommandSummary()     -> "Subcommands (...):\n  payment         regular loan payments\n..."
//   ExecCommandLine(argv)   -> runs the command line's program in this process
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace debtrix {

struct SubcommandName {
  std::string_view name;
  std::string_view summary;
};

// In --help's order; the command line's table of calculations takes its
// summaries from here, and a test holds its names to these.
inline constexpr std::array<SubcommandName, 7> kSubcommandNames{{
    {"payment", "regular loan payments"},
    {"last-payment", "the last payment of a loan"},
    {"balance", "the remaining loan balance"},
    {"term", "the term of a loan"},
    {"analysis", "loan analysis: leave one figure out and it is solved"},
    {"mortgage", "mortgage summary: monthly payment and total interest"},
    {"schedule", "mortgage amortization schedule, as printed"},
}};

// The summary of a subcommand named in the list above.
constexpr std::string_view SummaryOf(std::string_view name) {
  for (const SubcommandName& subcommand : kSubcommandNames) {
    if (subcommand.name == name) return subcommand.summary;
  }
  return {};
}

// Whether `word` names a subcommand.
bool IsSubcommand(std::string_view word);

// The subcommands with their one-line summaries, for the program's --help.
std::string SubcommandSummary();

// Replaces this process with the command line's program (debtrix-cli, beside
// this program in the build tree, or in the install's libexec folder), with
// the same arguments; returns only when it cannot be started, with the
// status to exit with after saying why on standard error.
int ExecCommandLine(char** argv);

}  // namespace debtrix
