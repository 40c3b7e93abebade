#!/usr/bin/env bash
# The last payment in a real terminal: 30 years at 10 %, 877.57 a month on
# 100k, read from the pane.
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Down Down Enter
e2e_wait_for "Debtrix- Final Loan Payment Calculation"
for answer in 30 10 877.57 12 100k; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "interest will be"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_expect_screen final_payment_result

e2e_keys Left Enter
status=$(e2e_exit_status)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_pass
