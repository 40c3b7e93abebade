#!/usr/bin/env bash
# The main menu in a real terminal: the highlight follows the cursor keys,
# INFO on the menu's bar shows the documentation page, PRINT there prints
# nothing, and EXIT leaves a blank screen with status 0.
source "$(dirname "$0")/lib.sh"
program=$1
printout=$E2E_TMP/printout.txt

e2e_start "$program" --printer "$printout"
e2e_wait_for "Please Select Option"
# Option 1 highlighted (white on black); Down moves the highlight to option 2.
e2e_capture_escapes | sed -n 6p | grep -qF $'\e[97m\e[40m1. Loan Analysis' || e2e_fail "option 1 not highlighted"
e2e_keys Down
deadline=$((SECONDS + 5))
until e2e_capture_escapes | sed -n 7p | grep -qF $'\e[97m\e[40m2. Calculate Regular'; do
  ((SECONDS < deadline)) || e2e_fail "Down did not move the highlight to option 2"
  sleep 0.1
done
e2e_capture_escapes | sed -n 6p | grep -qF $'\e[97m\e[40m1. Loan' && e2e_fail "option 1 still highlighted"
e2e_keys Up Up
e2e_wait_for "Please Select Option"
until e2e_capture_escapes | sed -n 11p | grep -qF $'\e[97m\e[40m6. Mortgage'; do
  ((SECONDS < deadline + 5)) || e2e_fail "Up from option 1 did not wrap to option 6"
  sleep 0.1
done

# Esc: the menu's own bar. INFO shows the documentation page.
e2e_keys Escape
e2e_wait_for "FUNCTION"
e2e_keys Right Right
e2e_wait_for "Press ENTER key to view Program INFO"
e2e_keys Enter
e2e_wait_for "Debtrix- DOCUMENTATION"
e2e_expect_row 16 "3. 2k or 2K -also traditional shorthand is accepted"
e2e_expect_row 18 "PLEASE NOTE: -There is no need for you to enter '\$' or '%' in input."

# PRINT on the menu's bar draws the menu again and prints nothing.
e2e_keys Right Enter
e2e_wait_for "Debtrix- Main Menu"
e2e_wait_for "MENU"
sleep 0.3
[[ ! -s $printout ]] || e2e_fail "PRINT on the main menu's bar printed something"

# EXIT: a blank screen, status 0.
e2e_keys Escape
e2e_wait_for "FUNCTION"
e2e_keys Left Enter
[[ $(e2e_exit_status) == 0 ]] || e2e_fail "EXIT status"
e2e_pass
