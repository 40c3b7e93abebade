#include "cli/removal_on_signal.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace debtrix {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The handler's slot: written only with the signals held off.
char g_path[PATH_MAX];
volatile sig_atomic_t g_armed = 0;
struct sigaction g_saved[kSignalCount];
bool g_installed[kSignalCount];

extern "C" void RemoveAndEnd(int signal_number) {
  const int saved_errno = errno;
  if (g_armed) ::unlink(g_path);
  g_armed = 0;
  // SA_RESETHAND has put the default action back: the signal raised again
  // ends the program as soon as this handler returns.
  ::raise(signal_number);
  errno = saved_errno;
}

// Holds the signals off in this thread while alive (the tape's threads are
// started after the file is made, and joined before it is renamed).
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int s : kSignals) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~HeldSignals() {
    const int saved_errno = errno;
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    errno = saved_errno;
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_;
};

}  // namespace

int RemovalOnSignal::Create(const std::string& path) {
  if (path.size() >= sizeof g_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  HeldSignals held;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  std::memcpy(g_path, path.c_str(), path.size() + 1);
  g_armed = 1;
  armed_ = true;
  for (size_t i = 0; i < kSignalCount; ++i) {
    g_installed[i] = false;
    if (::sigaction(kSignals[i], nullptr, &g_saved[i]) != 0) continue;
    if (g_saved[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    g_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
  return fd;
}

bool RemovalOnSignal::Disarm(const std::function<bool()>& step) {
  HeldSignals held;
  const bool ok = step ? step() : true;
  const int saved_errno = errno;
  if (armed_) {
    g_armed = 0;
    for (size_t i = 0; i < kSignalCount; ++i) {
      if (g_installed[i]) ::sigaction(kSignals[i], &g_saved[i], nullptr);
      g_installed[i] = false;
    }
    armed_ = false;
  }
  errno = saved_errno;
  return ok;
}

}  // namespace debtrix
