// One file removed if SIGINT, SIGTERM or SIGHUP ends the program while it
// is being written, so that an interrupted run leaves no half-made file;
// the program then ends by that signal, as it would have.
//
//   RemovalOnSignal removal;
//   int fd = removal.Create(".out.csv.debtrix-x1Y2z3");  // open, armed
//   ... write ...
//   removal.Disarm([&] { return ::rename(temp, "out.csv") == 0; });
//
// A signal ignored when the program started stays ignored. Only one file
// can be armed at a time: the handler has a single slot.
#pragma once

#include <functional>
#include <string>

namespace debtrix {

class RemovalOnSignal {
 public:
  RemovalOnSignal() = default;
  ~RemovalOnSignal() { Disarm(); }
  RemovalOnSignal(const RemovalOnSignal&) = delete;
  RemovalOnSignal& operator=(const RemovalOnSignal&) = delete;

  // Creates `path` exclusively (O_EXCL, mode 0666 less the umask) and arms
  // the handlers for it, with the signals held off between the two, so no
  // signal finds the file made and not yet armed. Returns the descriptor,
  // or -1 with errno set.
  int Create(const std::string& path);
  // Runs `step` (a rename, say) with the signals held off, then stops
  // watching: a signal then cannot remove a file that the step has put in
  // place. Returns what the step returned; true without one.
  bool Disarm(const std::function<bool()>& step = {});

 private:
  bool armed_ = false;
};

}  // namespace debtrix
