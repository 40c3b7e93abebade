#!/usr/bin/env bash
# Signals whose default action ends the program at once, sent at the menu:
# the program dies of the signal, and the terminal is left as it was found
# (the same stty settings, the alternate screen left).
source "$(dirname "$0")/lib.sh"
program=$1
title="Debtrix- Loan, Mortgage and Debt Calculations"
shell_text="shell text before debtrix"

wrapper=$E2E_TMP/wrapped-debtrix
cat >"$wrapper" <<WRAP
#!/usr/bin/env bash
ulimit -c 0
stty -g >"$E2E_TMP/stty-before"
"$program" "\$@"
status=\$?
stty -g >"$E2E_TMP/stty-after"
exit \$status
WRAP
chmod +x "$wrapper"

debtrix_pid() { pgrep -P "$(e2e_program_pid)" | head -1; }

for signal in QUIT ABRT SEGV BUS USR1 USR2 ALRM PWR VTALRM PROF IO STKFLT XCPU SYS TRAP \
  RTMIN RTMIN+7 RTMAX; do
  rm -f "$E2E_TMP/stty-before" "$E2E_TMP/stty-after"
  E2E_SHELL_TEXT=$shell_text e2e_start "$wrapper"
  e2e_wait_for "Please Select Option"
  pid=$(debtrix_pid)
  [[ -n $pid ]] || e2e_fail "SIG$signal: no debtrix process"
  kill -s "$signal" "$pid"
  status=$(e2e_exit_status)
  expected=$((128 + $(kill -l "$signal")))
  [[ $status == "$expected" ]] || e2e_fail "SIG$signal: status $status, expected $expected"
  e2e_wait_for "$shell_text"
  e2e_wait_gone "$title"
  cmp -s "$E2E_TMP/stty-before" "$E2E_TMP/stty-after" ||
    e2e_fail "SIG$signal: terminal settings changed"
  e2e_stop
done
e2e_pass
