#!/usr/bin/env bash
# Signals whose default action ends the program at once, sent at the menu:
# the program dies of the signal, and the terminal is left as it was found
# (the same stty settings, the alternate screen left).
source "$(dirname "$0")/lib.sh"
program=$1
title="Debtrix- Loan, Mortgage and Debt Calculations"
shell_text="shell text before debtrix"

wrapper=$(e2e_stty_wrapper "$program")

for signal in QUIT ABRT SEGV BUS USR1 USR2 ALRM PWR VTALRM PROF IO STKFLT XCPU SYS TRAP \
  RTMIN RTMIN+7 RTMAX; do
  rm -f "$E2E_TMP/stty-before" "$E2E_TMP/stty-after"
  E2E_SHELL_TEXT=$shell_text e2e_start "$wrapper"
  e2e_wait_for "Please Select Option"
  e2e_expect_signal_restores "SIG$signal" "$signal" "$shell_text" "$title"
  e2e_stop
done
e2e_pass
