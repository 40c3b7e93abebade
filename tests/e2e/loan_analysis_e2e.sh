#!/usr/bin/env bash
# Loan analysis in a real terminal: the rate left out and solved (100000
# borrowed, 360 payments of 1000 give 11.63 %), the page printed to a file,
# then EXIT.
source "$(dirname "$0")/lib.sh"

printout="$E2E_TMP/printout.txt"
e2e_start "$1" --printer "$printout"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Enter  # option 1 is highlighted at start
e2e_wait_for "Debtrix- Loan Analysis, Missing Factors"
e2e_expect_screen loan_analysis_questions

e2e_type "100,000"
e2e_keys Enter
e2e_wait_for "Enter the monthly payment:             \$"
e2e_type "1000"
e2e_keys Enter
e2e_type "360"
e2e_keys Enter
e2e_expect_row 15 "Enter how many payments are to be made: 360"
e2e_keys Enter  # the rate is left out

e2e_wait_for "Loan Analysis, Missing Factors"
e2e_wait_for "Interest rate:"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_expect_screen loan_analysis_result

# PRINT: the page's texts alone reach the printer, then the bar again.
e2e_keys Right Enter
deadline=$((SECONDS + 10))
until [[ -s $printout ]] && grep -qF "Total interest paid:   \$260,000.00" "$printout"; do
  ((SECONDS < deadline)) || e2e_fail "nothing printed"
  sleep 0.1
done
grep -qF "Interest rate:               11.63 %" "$printout" || e2e_fail "printout lacks the rate"
if grep -qF "Enter the amount of the loan principal" "$printout"; then
  e2e_fail "printout holds the question page"
fi
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_expect_screen loan_analysis_after_print

# EXIT is one step left of MAIN.
e2e_keys Left Enter
status=$(e2e_exit_status)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_pass
