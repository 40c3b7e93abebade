#!/usr/bin/env bash
# The remaining balance in a real terminal: 900 a month at 12 % on 10k,
# 3 payments made this year, read from the pane; first a refused 0.
source "$(dirname "$0")/lib.sh"

e2e_start "$1"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Down Down Down Enter
e2e_wait_for "Debtrix- Remaining Loan Balance"
e2e_type "0"
e2e_keys Enter
e2e_wait_for "Enter Numeric Data Only- Please Press ENTER key to Reenter Data"
e2e_expect_screen remaining_balance_refused
e2e_keys Enter
e2e_wait_for "Please ENTER Data Requested then Press ENTER key"
for answer in 12 12 900 10k 3 1; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "the remaining loan balance is:"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_expect_screen remaining_balance_result

e2e_keys Left Enter
status=$(e2e_exit_status)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_pass
