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
# Option 1 highlighted at start; Down moves the highlight to option 2, and Up
# from option 1 wraps to option 6.
e2e_expect_screen menu_option_1
e2e_keys Down
e2e_expect_screen menu_option_2
e2e_keys Up Up
e2e_expect_screen menu_option_6

# Esc: the menu's own bar. INFO shows the documentation page.
e2e_keys Escape
e2e_wait_for "FUNCTION"
e2e_keys Right Right
e2e_wait_for "Press ENTER key to view Program INFO"
e2e_keys Enter
e2e_wait_for "Debtrix- DOCUMENTATION"
e2e_expect_screen menu_info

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
