#include "ui/terminal_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace debtrix {
namespace {

// --- what signal handlers may touch ---------------------------------------

int g_signal_pipe[2] = {-1, -1};
// The terminating signal that waits for the program to act on it.
volatile sig_atomic_t g_terminating = 0;

struct EmergencyRestore {
  std::array<char, 512> bytes{};
  size_t length = 0;
  termios saved{};
  bool have_termios = false;
  std::atomic<bool> armed{false};
};
EmergencyRestore g_emergency;

void RestoreInEmergency() noexcept {
  if (!g_emergency.armed.exchange(false)) return;
  size_t done = 0;
  while (done < g_emergency.length) {
    const ssize_t n =
        ::write(STDOUT_FILENO, g_emergency.bytes.data() + done, g_emergency.length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (g_emergency.have_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_emergency.saved);
}

void WriteToPipe(int sig) {
  const auto byte = static_cast<unsigned char>(sig);
  [[maybe_unused]] const ssize_t n = ::write(g_signal_pipe[1], &byte, 1);
}

void OnTerminatingSignal(int sig) {
  const int saved_errno = errno;
  if (g_terminating != 0) {
    // Asked twice: the program is not getting to it, so end here.
    RestoreInEmergency();
    ::_exit(128 + sig);
  }
  g_terminating = sig;
  WriteToPipe(sig);
  errno = saved_errno;
}

void OnResize(int sig) {
  const int saved_errno = errno;
  WriteToPipe(sig);
  errno = saved_errno;
}

void OnFatalSignal(int sig) {
  RestoreInEmergency();
  // The handler was installed with SA_RESETHAND: the default action follows.
  ::raise(sig);
}

std::terminate_handler g_previous_terminate = nullptr;

void OnTerminate() {
  RestoreInEmergency();
  if (g_previous_terminate != nullptr) g_previous_terminate();
  std::abort();
}

constexpr std::array kTerminatingSignals = {SIGTERM, SIGHUP, SIGINT};

// Signals whose default action is not to end the process, or that cannot
// be caught, or that are dealt with above.
constexpr std::array kNotFatal = {SIGKILL, SIGSTOP,  SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGCONT,
                                  SIGURG,  SIGWINCH, SIGPIPE, SIGTERM, SIGHUP,  SIGINT};

bool IgnoredOnEntry(int sig) {
  struct sigaction current {};
  return ::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN &&
         (current.sa_flags & SA_SIGINFO) == 0;
}

}  // namespace

std::vector<int> TerminalSignals::FatalSignals() {
  std::vector<int> signals;
  // 1-31 are the classic signals; the C library keeps a few real-time
  // signals below SIGRTMIN for itself.
  for (int sig = 1; sig < 32; ++sig) {
    if (std::find(kNotFatal.begin(), kNotFatal.end(), sig) != kNotFatal.end()) continue;
    signals.push_back(sig);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

TerminalSignals::TerminalSignals() {
  g_emergency.have_termios = ::tcgetattr(STDIN_FILENO, &g_emergency.saved) == 0;
  if (::pipe2(g_signal_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error("cannot set up signal handling");
  g_terminating = 0;
}

TerminalSignals::~TerminalSignals() {
  Uninstall();
}

void TerminalSignals::Install() {
  if (installed_) return;
  installed_ = true;
  const auto take = [this](int sig, void (*handler)(int), int flags) {
    if (IgnoredOnEntry(sig)) return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    action.sa_flags = flags;
    Saved saved{sig, {}};
    if (::sigaction(sig, &action, &saved.action) == 0) saved_.push_back(saved);
  };
  // No SA_RESTART: a blocked call returns to look at the pipe.
  for (int sig : kTerminatingSignals) take(sig, OnTerminatingSignal, 0);
  take(SIGWINCH, OnResize, SA_RESTART);
  for (int sig : FatalSignals()) take(sig, OnFatalSignal, SA_RESETHAND | SA_NODEFER);

  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

void TerminalSignals::Uninstall() {
  DisarmEmergencyRestore();
  if (installed_) {
    installed_ = false;
    for (const Saved& s : saved_) ::sigaction(s.signal, &s.action, nullptr);
    saved_.clear();
    // SIGPIPE stays ignored: the printer may still be handing over a job.
  }
  if (g_signal_pipe[0] >= 0) {
    ::close(g_signal_pipe[0]);
    ::close(g_signal_pipe[1]);
    g_signal_pipe[0] = g_signal_pipe[1] = -1;
  }
}

void TerminalSignals::ArmEmergencyRestore(std::string_view bytes) {
  // Padding marks ("$<5>") mean nothing to a modern terminal; drop them.
  std::string clean;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '$' && i + 1 < bytes.size() && bytes[i + 1] == '<') {
      const size_t end = bytes.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    clean.push_back(bytes[i]);
  }
  g_emergency.length = std::min(clean.size(), g_emergency.bytes.size());
  std::memcpy(g_emergency.bytes.data(), clean.data(), g_emergency.length);
  g_emergency.armed = true;
  g_previous_terminate = std::set_terminate(OnTerminate);
}

void TerminalSignals::DisarmEmergencyRestore() {
  if (!g_emergency.armed.exchange(false)) return;
  std::set_terminate(g_previous_terminate);
}

int TerminalSignals::wake_fd() const {
  return g_signal_pipe[0];
}

int TerminalSignals::terminating() const {
  return g_terminating;
}

bool TerminalSignals::DrainResized() {
  unsigned char bytes[64];
  bool resized = false;
  for (;;) {
    const ssize_t n = ::read(g_signal_pipe[0], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) resized |= bytes[i] == SIGWINCH;
  }
  return resized;
}

}  // namespace debtrix
