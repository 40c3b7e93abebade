#include "ui/terminal_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace debtrix {
namespace {

// Whether the signal's default action ends a process, asked of the kernel:
// a child raises it with the default action in place.
bool DefaultEndsProcess(int sig) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(sig, SIG_DFL);
    sigset_t all;
    sigemptyset(&all);
    sigaddset(&all, sig);
    ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
    ::raise(sig);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
  }
  return WIFSIGNALED(status);
}

// Every signal that would end the program is covered, apart from the three
// the program ends on by itself, SIGPIPE (ignored) and SIGKILL (cannot be
// caught); none that would not end it is.
TEST(TerminalSignals, FatalSignalsAreExactlyThoseWhoseDefaultEndsTheProcess) {
  const std::vector<int> fatal = TerminalSignals::FatalSignals();
  std::vector<int> classic_and_realtime;
  for (int sig = 1; sig < 32; ++sig) classic_and_realtime.push_back(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) classic_and_realtime.push_back(sig);
  for (int sig : classic_and_realtime) {
    const bool handled_apart =
        sig == SIGTERM || sig == SIGHUP || sig == SIGINT || sig == SIGPIPE || sig == SIGKILL;
    const bool expected = DefaultEndsProcess(sig) && !handled_apart;
    const bool covered = std::find(fatal.begin(), fatal.end(), sig) != fatal.end();
    EXPECT_EQ(covered, expected) << "signal " << sig << " (" << strsignal(sig) << ")";
  }
}

}  // namespace
}  // namespace debtrix
