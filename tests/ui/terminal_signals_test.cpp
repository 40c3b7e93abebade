#include "ui/terminal_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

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

// Each runs in a child of the test, whose signal dispositions it may change
// at will: `body` returns the child's exit code, 0 when all was well.
struct ChildEnd {
  int status = 0;      // as waitpid gives it
  std::string output;  // what the child wrote to standard output
};

template <typename Body>
ChildEnd RunInChild(Body body) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[1]);
    ::_exit(body());
  }
  ::close(out[1]);
  ChildEnd end;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(out[0], buffer, sizeof buffer)) > 0) end.output.append(buffer, n);
  ::close(out[0]);
  ::waitpid(child, &end.status, 0);
  return end;
}

void MarkSignal(int) {}
void OtherMark(int) {}

// The handler in place for a signal (SIG_DFL, SIG_IGN or a function).
void (*HandlerOf(int sig))(int) {
  struct sigaction current {};
  ::sigaction(sig, nullptr, &current);
  return current.sa_handler;
}

// What the program found is what it leaves: Uninstall puts back every
// disposition Install replaced, handlers, defaults and flags alike, and one
// ignored on entry stays ignored throughout.
TEST(TerminalSignals, UninstallPutsBackWhatInstallFound) {
  const ChildEnd end = RunInChild([] {
    struct Found {
      int sig;
      void (*handler)(int);
      int flags;
    };
    const Found found[] = {
        {SIGTERM, MarkSignal, SA_RESTART},
        {SIGINT, OtherMark, 0},
        {SIGHUP, SIG_IGN, 0},
        {SIGWINCH, MarkSignal, 0},
        {SIGUSR1, OtherMark, 0},
        {SIGSEGV, SIG_DFL, 0},
        {SIGQUIT, SIG_IGN, 0},
    };
    for (const Found& f : found) {
      struct sigaction action {};
      sigemptyset(&action.sa_mask);
      action.sa_handler = f.handler;
      action.sa_flags = f.flags;
      ::sigaction(f.sig, &action, nullptr);
    }
    int code = 0;  // the first problem found
    const auto problem = [&code](int what) {
      if (code == 0) code = what;
    };
    {
      TerminalSignals signals;
      signals.Install();
      for (const Found& f : found) {
        const bool ignored = f.handler == SIG_IGN;
        // Taken over while installed, unless ignored on entry.
        if ((HandlerOf(f.sig) == SIG_IGN) != ignored || (!ignored && HandlerOf(f.sig) == f.handler))
          problem(10 + f.sig);
      }
      signals.Uninstall();
      for (const Found& f : found) {
        struct sigaction now {};
        ::sigaction(f.sig, nullptr, &now);
        if (now.sa_handler != f.handler || (now.sa_flags & SA_RESTART) != (f.flags & SA_RESTART))
          problem(100 + f.sig);
      }
    }
    // The destructor's Uninstall changes nothing more.
    if (HandlerOf(SIGTERM) != MarkSignal) problem(99);
    return code;
  });
  ASSERT_TRUE(WIFEXITED(end.status));
  EXPECT_EQ(WEXITSTATUS(end.status), 0)
      << "10 + signal: not taken over; 100 + signal: not put back";
}

// A terminating signal is noted for the program to act on; a second before
// it acts ends the program there, and a crash ends it at once, each with the
// terminal's bytes written first.
TEST(TerminalSignals, EndingInTheHandlerRestoresTheTerminalFirst) {
  struct Case {
    const char* name;
    int first;
    int second;    // 0: none
    bool by_exit;  // exits 128 + signal, or dies of the signal
  };
  const Case cases[] = {
      {"SIGTERM twice", SIGTERM, SIGTERM, true},
      {"SIGHUP then SIGINT", SIGHUP, SIGINT, true},
      {"SIGINT then SIGTERM", SIGINT, SIGTERM, true},
      {"a crash", SIGSEGV, 0, false},
      {"SIGUSR1", SIGUSR1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildEnd end = RunInChild([&c] {
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      TerminalSignals signals;
      signals.Install();
      signals.ArmEmergencyRestore("<restored>");
      ::raise(c.first);
      if (c.second == 0) return 3;  // the crash went on
      // Noted, not acted on: the program is still running.
      if (signals.terminating() != c.first) return 4;
      char byte = 0;
      if (::read(signals.wake_fd(), &byte, 1) != 1 || byte != c.first) return 5;
      if (std::fflush(stdout) != 0) return 6;
      ::raise(c.second);
      return 7;  // the second did not end it
    });
    if (c.by_exit) {
      ASSERT_TRUE(WIFEXITED(end.status));
      EXPECT_EQ(WEXITSTATUS(end.status), 128 + c.second);
    } else {
      ASSERT_TRUE(WIFSIGNALED(end.status)) << "exited " << WEXITSTATUS(end.status);
      EXPECT_EQ(WTERMSIG(end.status), c.first);
    }
    EXPECT_EQ(end.output, "<restored>");
  }
}

}  // namespace
}  // namespace debtrix
