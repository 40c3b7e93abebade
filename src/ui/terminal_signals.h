// The terminal's signals, and the terminal given back when the program dies.
//
// While installed:
//   SIGTERM, SIGHUP, SIGINT   noted and written to a pipe, so that a wait
//                             polling the pipe wakes; a second one before the
//                             program acts ends it at once, terminal restored
//   SIGWINCH                  written to the pipe
//   every other signal whose default action ends the process (the crashes,
//   SIGQUIT, SIGUSR1, SIGALRM, SIGPWR, the real-time signals, ...)
//                             the terminal restored, then the default action
//   SIGPIPE                   ignored (and left so: a job may still go out)
// Signals ignored when the program started stay ignored. std::terminate
// restores the terminal as well.
//
// The emergency restore uses async-signal-safe steps only: it writes the
// bytes given to ArmEmergencyRestore and puts back the saved termios.
#pragma once

#include <csignal>
#include <string_view>
#include <vector>

namespace debtrix {

class TerminalSignals {
 public:
  // Saves the terminal modes of standard input for the emergency restore.
  // Throws std::runtime_error when the pipe cannot be made.
  TerminalSignals();
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  void Install();
  // Puts the dispositions found by Install back and closes the pipe; later
  // calls do nothing.
  void Uninstall();

  // The bytes that leave the alternate screen and reset the modes.
  void ArmEmergencyRestore(std::string_view bytes);
  void DisarmEmergencyRestore();

  // Readable when a signal waits to be acted on.
  int wake_fd() const;
  // The terminating signal waiting to be acted on, or 0.
  int terminating() const;
  // Empties the pipe; true when a SIGWINCH was among what it held.
  bool DrainResized();

  // The signals whose default action ends the process and that the
  // emergency restore covers (all but SIGTERM, SIGHUP, SIGINT, SIGPIPE,
  // SIGKILL and SIGSTOP's kin).
  static std::vector<int> FatalSignals();

 private:
  struct Saved {
    int signal;
    struct sigaction action;
  };
  std::vector<Saved> saved_;
  bool installed_ = false;
};

}  // namespace debtrix
