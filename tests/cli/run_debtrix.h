// Runs the built program as a separate process: arguments, standard input,
// and what it wrote to standard output and standard error.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace debtrix::testing {

struct ProgramRun {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;
  std::string err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A fresh temporary directory for one test.
inline std::string TempDir() {
  char pattern[] = "/tmp/debtrix-cli-XXXXXX";
  const char* dir = ::mkdtemp(pattern);
  return dir ? dir : "/tmp";
}

// `stdout_path` empty: captured; otherwise standard output goes there
// (e.g. /dev/full).
inline ProgramRun RunDebtrix(const std::vector<std::string>& args, const std::string& input = "",
                             const std::string& stdout_path = "") {
  const std::string dir = TempDir();
  const std::string in_path = dir + "/in", out_path = dir + "/out", err_path = dir + "/err";
  WriteWholeFile(in_path, input);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string target = stdout_path.empty() ? out_path : stdout_path;
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    std::string program = DEBTRIX_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  ProgramRun run;
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  if (stdout_path.empty()) run.out = ReadWholeFile(out_path);
  run.err = ReadWholeFile(err_path);
  std::filesystem::remove_all(dir);
  return run;
}

}  // namespace debtrix::testing
