#!/usr/bin/env bash
# The loan term in a real terminal: 100000 at 12 %, 12 payments a year of
# 1028.61, read from the pane; first a payment that only pays the interest.
source "$(dirname "$0")/lib.sh"

answer_all() {
  for answer in "$@"; do
    e2e_type "$answer"
    e2e_keys Enter
  done
}

e2e_start "$1"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Down Down Down Down Enter
e2e_wait_for "Debtrix- Calculate Loan Term"
answer_all 100000 12 1000 12
e2e_wait_for "Data inconsistant with problem-Please press ENTER key to Reenter Data"
e2e_expect_screen loan_term_inconsistent
e2e_keys Space
answer_all 100000 12 1028.61 12
e2e_wait_for "necessary to pay the loan is"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_expect_screen loan_term_result

e2e_keys Left Enter
status=$(e2e_exit_status)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_pass
