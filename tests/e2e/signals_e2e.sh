#!/usr/bin/env bash
# Signals from outside at the menu, in the line editor and at the schedule's
# pause: the program ends with 128 + the signal, and the terminal is left
# exactly as it was found (the same stty settings, the alternate screen left).
# A pane killed under the program ends it too.
source "$(dirname "$0")/lib.sh"
program=$1
title="Debtrix- Loan, Mortgage and Debt Calculations"
shell_text="shell text before debtrix"

# The program runs inside a wrapper that notes the terminal's settings
# before and after it.
wrapper=$(e2e_stty_wrapper "$program")

go_to() {
  case $1 in
    menu) e2e_wait_for "Please Select Option" ;;
    editor)
      e2e_keys Down Enter
      e2e_wait_for "Enter the term of the loan, in years:"
      e2e_type "12"
      e2e_wait_for "years:     12"
      ;;
    pause)
      e2e_keys Down Down Down Down Down Enter
      e2e_wait_for "Debtrix- Mortgage Amortization Table"
      for answer in 100000 12 30; do
        e2e_type "$answer"
        e2e_keys Enter
      done
      e2e_wait_for "payments (Y/N)-"
      e2e_type "y"
      e2e_wait_for "2.-PRINTER"
      e2e_type "1"
      e2e_wait_for "Press ENTER key to Continue or ESCape to Quit"
      ;;
  esac
}

for place in menu editor pause; do
  for signal in TERM HUP INT; do
    rm -f "$E2E_TMP/stty-before" "$E2E_TMP/stty-after"
    E2E_SHELL_TEXT=$shell_text e2e_start "$wrapper"
    e2e_wait_for "$title"
    go_to "$place"
    e2e_expect_signal_restores "$place, SIG$signal" "$signal" "$shell_text" "$title"
    e2e_stop
  done
done

# The pane killed under the program: no terminal is left, and the program ends.
e2e_start "$program"
e2e_wait_for "$title"
go_to pause
pid=$(e2e_program_pid)
tmux -L "$E2E_SOCKET" kill-server
deadline=$((SECONDS + 10))
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < deadline)) || e2e_fail "the program outlived its terminal"
  sleep 0.1
done
e2e_pass
