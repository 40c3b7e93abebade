#include "cli/subcommands.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace debtrix {
namespace {

// This program's own folder, from the kernel's link to its file: the
// command line's program is looked for relative to it, never on PATH, so
// nothing in the environment can choose what runs.
std::string OwnFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  std::string folder(path, static_cast<size_t>(length));
  const size_t slash = folder.rfind('/');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

}  // namespace

bool IsSubcommand(std::string_view word) {
  for (const SubcommandName& subcommand : kSubcommandNames) {
    if (subcommand.name == word) return true;
  }
  return false;
}

std::string SubcommandSummary() {
  std::string text =
      "Subcommands (each computes one result and exits; debtrix SUBCOMMAND --help):\n";
  for (const SubcommandName& subcommand : kSubcommandNames) {
    std::string line = "  " + std::string(subcommand.name);
    line.resize(16, ' ');
    text += line;
    text += subcommand.summary;
    text += '\n';
  }
  return text;
}

int ExecCommandLine(char** argv) {
  // Installed: bin/debtrix and libexec/debtrix/debtrix-cli under one prefix
  // (DEBTRIX_CLI_FROM_BIN is the second's path from the first's folder); in
  // the build tree the two stand side by side.
  const std::string folder = OwnFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "debtrix: cannot find this program's folder: %s\n", std::strerror(errno));
    return 1;
  }
  const std::string candidates[] = {folder + "/" DEBTRIX_CLI_FROM_BIN, folder + "/debtrix-cli"};
  for (const std::string& candidate : candidates) {
    ::execv(candidate.c_str(), argv);
    if (errno != ENOENT && errno != ENOTDIR) {
      std::fprintf(stderr, "debtrix: cannot start %s: %s\n", candidate.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  std::fprintf(stderr, "debtrix: the command line's program is not installed: no %s\n",
               candidates[0].c_str());
  return 1;
}

}  // namespace debtrix
