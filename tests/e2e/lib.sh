# Shared helpers for the end-to-end tests: each test runs build/debtrix in
# a private tmux server at 80 x 25, types keys and reads the pane.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_start "$1" [program arguments...]   # $1 is the path of the program
#   e2e_keys Down Enter                      # tmux key names
#   e2e_type "100000"                        # literal text
#   e2e_wait_for "Regular Loan Payments"     # fails after 10 s
#   e2e_row 6                                # prints row 6 of the pane
#   e2e_expect_row 6 "...full or partial..."  # substring check on a row
#   e2e_expect_screen regular_payment_result # the pane, colours and all, is
#                                            # tests/e2e/screens/NAME.txt
#   e2e_pass
#
# More, for tests of the terminal itself:
#   E2E_SHELL_TEXT="text" e2e_start ...      # the shell prints it first
#   E2E_TERM=vt100 e2e_start ...             # another TERM (default xterm-256color)
#   E2E_TERMINFO=dir e2e_start ...           # terminal descriptions from dir too
#   E2E_STTY="istrip" e2e_start ...          # stty settings for the program
#   E2E_RECORD=file e2e_start ...            # everything the program writes, to file
#   e2e_stty_kept                            # after the end: stty -g as before it
#   e2e_program_pid                          # the running program's pid
#   e2e_resize 70 20                         # resize the window
#   e2e_wait_gone "text"                     # waits until no row holds it
#   e2e_stop                                 # ends the session, for a next start
set -euo pipefail

E2E_SOCKET="debtrix-e2e-$$-$RANDOM"
E2E_TMP=$(mktemp -d)
E2E_SESSION=e2e

e2e_cleanup() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "---- pane ----" >&2
  e2e_capture >&2 || true
  exit 1
}

# Starts the program in a fresh 80 x 25 pane. The pane stays after the
# program ends, so its exit status can be read.
e2e_start() {
  local program=$1
  shift
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  local before="" environment="TERM=$(printf '%q' "${E2E_TERM:-xterm-256color}")"
  # With a recording, the program waits until the recording runs.
  [[ -n ${E2E_RECORD:-} ]] && before="while [ ! -e $E2E_TMP/go ]; do sleep 0.05; done; "
  [[ -n ${E2E_SHELL_TEXT:-} ]] && before+="printf '%s\\n' $(printf '%q' "$E2E_SHELL_TEXT"); "
  [[ -n ${E2E_STTY:-} ]] && before+="stty ${E2E_STTY}; "
  [[ -n ${E2E_TERMINFO:-} ]] && environment+=" TERMINFO_DIRS=$(printf '%q' "$E2E_TERMINFO"):"
  rm -f "$E2E_TMP/status" "$E2E_TMP/go" "$E2E_TMP/e2e-stty-before" "$E2E_TMP/e2e-stty-after"
  tmux -L "$E2E_SOCKET" -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
    "${before}stty -g > $E2E_TMP/e2e-stty-before; $environment LANG=C.UTF-8 LC_ALL=C.UTF-8 $(printf '%q' "$program")$args; status=\$?; stty -g > $E2E_TMP/e2e-stty-after; echo \"exit=\$status\" > $E2E_TMP/status; sleep 600"
  tmux -L "$E2E_SOCKET" set-option -t "$E2E_SESSION" remain-on-exit on >/dev/null
  if [[ -n ${E2E_RECORD:-} ]]; then
    tmux -L "$E2E_SOCKET" pipe-pane -O -t "$E2E_SESSION" "cat >> $(printf '%q' "$E2E_RECORD")"
    touch "$E2E_TMP/go"
  fi
}

# The terminal settings after the program are those from before it.
e2e_stty_kept() {
  cmp -s "$E2E_TMP/e2e-stty-before" "$E2E_TMP/e2e-stty-after" ||
    e2e_fail "terminal settings changed: [$(cat "$E2E_TMP/e2e-stty-before" 2>/dev/null)] -> [$(cat "$E2E_TMP/e2e-stty-after" 2>/dev/null)]"
}

e2e_keys() { tmux -L "$E2E_SOCKET" send-keys -t "$E2E_SESSION" "$@"; }
e2e_type() { tmux -L "$E2E_SOCKET" send-keys -t "$E2E_SESSION" -l "$1"; }
e2e_capture() { tmux -L "$E2E_SOCKET" capture-pane -p -t "$E2E_SESSION"; }
e2e_capture_escapes() { tmux -L "$E2E_SOCKET" capture-pane -p -e -t "$E2E_SESSION"; }
e2e_row() { e2e_capture | sed -n "${1}p"; }

e2e_wait_for() {
  local text=$1 limit=${2:-10}
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    if e2e_capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "timed out waiting for: $text"
}

e2e_expect_row() {
  local row=$1 text=$2
  local line
  line=$(e2e_row "$row")
  [[ "$line" == *"$text"* ]] || e2e_fail "row $row is [$line], expected to hold [$text]"
}

# Waits for the program to end and prints its exit status.
e2e_exit_status() {
  local deadline=$((SECONDS + ${1:-10}))
  while ((SECONDS < deadline)); do
    if [[ -f $E2E_TMP/status ]]; then sed 's/exit=//' "$E2E_TMP/status"; return 0; fi
    sleep 0.1
  done
  e2e_fail "program did not end"
}

e2e_pass() { echo "PASS: $(basename "$0")"; }

# The whole pane with its attributes (capture-pane -e) against a committed
# reference, tests/e2e/screens/NAME.txt, read over by a person before it was
# committed. The pane may still be drawing, so it is compared until it
# matches or 10 s pass; then the first differing lines are shown. A missing
# reference fails. DEBTRIX_UPDATE_SCREENS=1 writes it afresh once the pane
# has held still for half a second.
E2E_SCREENS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/screens"
e2e_expect_screen() {
  local name=$1 limit=${2:-10}
  local reference="$E2E_SCREENS/$name.txt" actual="$E2E_TMP/screen-$name.txt"
  local deadline=$((SECONDS + limit))
  if [[ ${DEBTRIX_UPDATE_SCREENS:-} == 1 ]]; then
    local previous=""
    while ((SECONDS < deadline)); do
      e2e_capture_escapes >"$actual"
      [[ -n $previous ]] && cmp -s "$previous" "$actual" && break
      cp "$actual" "$E2E_TMP/screen-previous"
      previous="$E2E_TMP/screen-previous"
      sleep 0.5
    done
    mkdir -p "$E2E_SCREENS"
    cp "$actual" "$reference"
    echo "screen reference written: $reference"
    return 0
  fi
  [[ -f $reference ]] ||
    e2e_fail "no screen reference $reference; write it with DEBTRIX_UPDATE_SCREENS=1, check it, commit it"
  while ((SECONDS < deadline)); do
    e2e_capture_escapes >"$actual"
    cmp -s "$reference" "$actual" && return 0
    sleep 0.1
  done
  echo "---- first differing lines (reference <, pane >; Esc shown as ^[) ----" >&2
  diff <(sed 's/\x1b/^[/g' "$reference") <(sed 's/\x1b/^[/g' "$actual") | head -12 >&2 || true
  e2e_fail "screen differs from $reference (DEBTRIX_UPDATE_SCREENS=1 rewrites it)"
}

e2e_wait_gone() {
  local text=$1 limit=${2:-10}
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    if ! e2e_capture | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "timed out waiting for [$text] to go"
}

# The program's pid: the child of the pane's shell.
e2e_program_pid() {
  local shell_pid pid
  shell_pid=$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{pane_pid}')
  pid=$(pgrep -P "$shell_pid" | head -1 || true)
  [[ -n $pid ]] || e2e_fail "program not running"
  echo "$pid"
}

e2e_resize() { tmux -L "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

# The server goes with its session; a new one must not meet the old one
# still shutting down.
e2e_stop() {
  tmux -L "$E2E_SOCKET" kill-server 2>/dev/null || true
  local deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    case $(tmux -L "$E2E_SOCKET" list-sessions 2>&1) in
      *"no server running"* | *"error connecting"*) break ;;
    esac
    sleep 0.05
  done
  rm -f "$E2E_TMP/status"
}

# --- signals: the terminal given back ------------------------------------------

# Writes a wrapper around PROGRAM that notes the terminal's settings before
# and after it (in $E2E_TMP/stty-before and stty-after, no core file), and
# prints the wrapper's path.
e2e_stty_wrapper() {
  local wrapper=$E2E_TMP/wrapped-debtrix
  cat >"$wrapper" <<WRAP
#!/usr/bin/env bash
ulimit -c 0
stty -g >"$E2E_TMP/stty-before"
"$1" "\$@"
status=\$?
stty -g >"$E2E_TMP/stty-after"
exit \$status
WRAP
  chmod +x "$wrapper"
  echo "$wrapper"
}

# The pid of this test's debtrix, below the pane's shell and the wrapper
# (other tests may be running the same program at the same time).
e2e_wrapped_pid() { pgrep -P "$(e2e_program_pid)" | head -1; }

# Sends SIGNAL to the wrapped program and checks that it died of it and
# gave the terminal back as found: the shell's SHELL_TEXT again, TITLE gone,
# the same stty settings. LABEL names the case in a failure.
e2e_expect_signal_restores() {
  local label=$1 signal=$2 shell_text=$3 title=$4 pid status expected
  pid=$(e2e_wrapped_pid)
  [[ -n $pid ]] || e2e_fail "$label: no debtrix process"
  kill -s "$signal" "$pid"
  status=$(e2e_exit_status)
  expected=$((128 + $(kill -l "$signal")))
  [[ $status == "$expected" ]] || e2e_fail "$label: status $status, expected $expected"
  e2e_wait_for "$shell_text"
  e2e_wait_gone "$title"
  cmp -s "$E2E_TMP/stty-before" "$E2E_TMP/stty-after" ||
    e2e_fail "$label: terminal settings changed"
}
