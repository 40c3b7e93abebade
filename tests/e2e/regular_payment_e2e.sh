#!/usr/bin/env bash
# Regular payments in a real terminal: 100000 at 10 % over 30 years, 12
# payments a year, the result page read from the pane, then PRINT to a file.
source "$(dirname "$0")/lib.sh"

printout="$E2E_TMP/printout.txt"
e2e_start "$1" --printer "$printout"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Down Enter
e2e_wait_for "Debtrix- Regular Loan Payments"
for answer in 30 10 12 100000; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "Regular payments of"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_expect_screen regular_payment_result

# PRINT: the page's texts reach the printer, and the bar comes back.
e2e_keys Right Enter
deadline=$((SECONDS + 10))
until grep -qF 'Regular payments of    $877.57' "$printout" 2>/dev/null; do
  ((SECONDS < deadline)) || e2e_fail "nothing printed"
  sleep 0.1
done
grep -qF 'for a  30 year period at 10%' "$printout" || e2e_fail "printout lacks row 9"
if grep -qF 'Debtrix- Regular Loan Payments' "$printout"; then e2e_fail "question window printed"; fi
e2e_wait_for "Press ENTER key to Select from MAIN menu"
# Drawn afresh after printing: the canvas and the page, the questions gone.
e2e_expect_screen regular_payment_after_print

e2e_keys Left Enter
status=$(e2e_exit_status)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_pass
