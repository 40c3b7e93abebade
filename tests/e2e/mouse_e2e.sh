#!/usr/bin/env bash
# Mouse clicks as the terminal reports them (xterm's SGR reports, written to
# the pane as the terminal would): on a menu option, on the bar's slots, at a
# schedule pause, and in a larger window where the screen sits in the
# middle. Mouse reporting is off again however the program ends.
source "$(dirname "$0")/lib.sh"
program=$1

# A left click at a row and column of the window (from 1): press, release.
click() { e2e_type $'\e'"[<0;$2;$1M"$'\e'"[<0;$2;$1m"; }

# Whether the recorded output $1 leaves mouse reporting on.
mouse_left_on() {
  local last
  last=$(grep -aoE $'\e\\[\\?[0-9;]*1000[hl]' "$1" | tail -1)
  [[ -n $last && $last == *h ]]
}

record=$E2E_TMP/output.bin
E2E_RECORD=$record e2e_start "$program"
e2e_wait_for "Please Select Option"
grep -qaE $'\e\\[\\?[0-9;]*1000h' "$record" || e2e_fail "mouse reporting was not switched on"
# Option 2, from the highlight on option 1.
click 7 12
e2e_wait_for "Debtrix- Regular Loan Payments"
# A click in an answer does nothing, and puts no text there.
click 9 20
for answer in 30 10 12 100000; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "Regular payments of"
e2e_expect_row 9 "for a  30 year period at 10%"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
# INFO on the bar: the documentation page, then the bar again.
click 23 28
e2e_wait_for "DOCUMENTATION"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
# EXIT on the bar.
click 23 40
[[ $(e2e_exit_status) == 0 ]] || e2e_fail "EXIT by a click: wrong exit status"
mouse_left_on "$record" && e2e_fail "mouse reporting left on after EXIT"
e2e_stop

# At a schedule pause a click shows the next page; at the Y/N question it
# does nothing.
e2e_start "$program"
e2e_wait_for "Please Select Option"
click 11 10
e2e_wait_for "Debtrix- Mortgage Amortization Table"
for answer in 100000 12 30; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "payments (Y/N)-"
click 9 20
sleep 0.3
e2e_wait_for "payments (Y/N)-"
e2e_type "y"
e2e_wait_for "2.-PRINTER"
e2e_type "1"
e2e_wait_for "Press ENTER key to Continue or ESCape to Quit"
e2e_expect_row 4 "  1 "
click 10 30
deadline=$((SECONDS + 10))
until e2e_row 4 | grep -qF " 16 "; do
  ((SECONDS < deadline)) || e2e_fail "a click at the pause did not show the next page"
  sleep 0.1
done
e2e_stop

# A double click on an option: the second click meets the page the first
# one opened, and does nothing there.
e2e_start "$program"
e2e_wait_for "Please Select Option"
e2e_type $'\e[<0;12;7M\e[<0;12;7m\e[<0;12;7M\e[<0;12;7m'
e2e_wait_for "Debtrix- Regular Loan Payments"
sleep 0.5
e2e_capture | grep -qF "Enter Numeric Data Only" && e2e_fail "the double click answered a question"
e2e_type "30"
e2e_keys Enter
e2e_wait_for "Enter the term of the loan, in years:     30"
e2e_wait_for "Enter the annual interest rate:"
e2e_stop

# 120 x 40: the screen in the middle (20 columns and 7 rows in), and the
# clicks meet it there.
e2e_start "$program"
e2e_wait_for "Please Select Option"
e2e_resize 120 40
deadline=$((SECONDS + 10))
until [[ $(e2e_row 8) == "                     Debtrix- Loan, Mortgage"* ]]; do
  ((SECONDS < deadline)) || e2e_fail "not centred in 120 x 40: row 8 is [$(e2e_row 8)]"
  sleep 0.1
done
click $((7 + 7)) $((20 + 12))
e2e_wait_for "Debtrix- Regular Loan Payments"
e2e_stop

# Ended by signals: reporting off as well.
for signal in TERM QUIT; do
  rm -f "$record"
  E2E_RECORD=$record e2e_start "$program"
  e2e_wait_for "Please Select Option"
  kill -s "$signal" "$(e2e_program_pid)"
  e2e_exit_status >/dev/null
  sleep 0.2
  mouse_left_on "$record" && e2e_fail "mouse reporting left on after SIG$signal"
  e2e_stop
done
e2e_pass
