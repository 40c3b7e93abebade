#!/usr/bin/env bash
# Alt keys as terminals send them (Esc and the letter together): in an
# answer Alt+x leaves what was typed alone, at a schedule pause it shows the
# next page like any other extended key, and on the main menu Alt+N picks an
# option by number as the PC's Alt+N does. A lone Esc still leaves the menu.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

# Alt+N is a digit to the option selector: "1", then the hidden entry.
e2e_wait_for "Debtrix- Main Menu"
e2e_keys M-n
sleep 0.3
e2e_keys Enter
e2e_wait_for "Debtrix- Loan Analysis"
e2e_keys Escape
e2e_stop

e2e_start "$1"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Down Down Down Down Down Enter
e2e_wait_for "Debtrix- Mortgage Amortization Table"
e2e_type "100000"
e2e_keys M-x
sleep 0.3
e2e_capture | grep -qF "100000" || e2e_fail "Alt+x cleared the answer"
e2e_keys Enter
for answer in 12 30; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "payments (Y/N)-"
e2e_type "y"
e2e_wait_for "2.-PRINTER"
e2e_type "1"
e2e_wait_for "Press ENTER key to Continue or ESCape to Quit"
e2e_expect_row 4 "  1 "
e2e_keys M-x
deadline=$((SECONDS + 10))
until e2e_row 4 | grep -qF " 16 "; do
  ((SECONDS < deadline)) || e2e_fail "Alt+x at the pause did not show the next page"
  sleep 0.1
done
e2e_expect_row 20 "Press ENTER key to Continue or ESCape to Quit"

# A lone Esc at the pause still stops the schedule.
e2e_keys Escape
e2e_wait_for "Debtrix- Main Menu"
e2e_pass
