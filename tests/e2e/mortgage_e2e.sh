#!/usr/bin/env bash
# Mortgage summary and schedule in a real terminal: 10k at 9 % for 1.5
# years listed on the monitor, then the same schedule printed to a file and
# compared with the expected report; then a printer that is full.
source "$(dirname "$0")/lib.sh"

expected="$(cd "$(dirname "$0")/../calc/data" && pwd)/schedule_10k_9pct_1.5y.txt"
report="$E2E_TMP/report.txt"

# Option 6 from a fresh main menu, the three answers, and Y for a schedule.
ask_mortgage() {
  e2e_wait_for "Debtrix- Main Menu"
  e2e_keys Down Down Down Down Down Enter
  e2e_wait_for "Debtrix- Mortgage Amortization Table"
  e2e_type "10k"
  e2e_keys Enter
  e2e_type "9"
  e2e_keys Enter
  e2e_type "1.5"
  e2e_keys Enter
  e2e_wait_for "payments (Y/N)-"
  e2e_type "y"
  e2e_wait_for "2.-PRINTER"
}

e2e_start "$1" --printer "$report"
ask_mortgage
e2e_expect_screen mortgage_summary
e2e_type "1"
e2e_wait_for "Press ENTER key to Continue or ESCape to Quit"
e2e_expect_screen schedule_first_page
e2e_keys Enter
e2e_wait_for "Last payment is...."
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_expect_screen schedule_last_page
[[ ! -s $report ]] || e2e_fail "the monitor schedule printed something"

# MAIN, and the same schedule on the printer as well.
e2e_keys Enter
ask_mortgage
e2e_type "2"
e2e_wait_for "Press ENTER key to Continue or ESCape to Quit"
e2e_keys Enter
e2e_wait_for "Last payment is...."
deadline=$((SECONDS + 10))
until cmp -s "$report" "$expected"; do
  ((SECONDS < deadline)) || { diff <(cat -A "$expected") <(cat -A "$report") >&2; e2e_fail "report differs"; }
  sleep 0.1
done
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_keys Left Enter
status=$(e2e_exit_status)
[[ $status == 0 ]] || e2e_fail "exit status $status"

# A printer with no room left: the printer message, and Enter restarts.
tmux -L "$E2E_SOCKET" kill-session -t "$E2E_SESSION"
rm -f "$E2E_TMP/status"
e2e_start "$1" --printer /dev/full
ask_mortgage
e2e_type "2"
message="Printer Error-Please check Printer,Press ENTER key to restart"
deadline=$((SECONDS + 10))
continued=no
until e2e_capture | grep -qF -- "$message"; do
  ((SECONDS < deadline)) || e2e_fail "no printer message"
  # The fault may only show once the report is handed over, after the pause.
  if [[ $continued == no ]] && e2e_capture | grep -qF "ESCape to Quit"; then
    e2e_keys Enter
    continued=yes
  fi
  sleep 0.1
done
e2e_expect_screen schedule_printer_error
e2e_keys Enter
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Escape
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_keys Left Enter
status=$(e2e_exit_status)
[[ $status == 0 ]] || e2e_fail "exit status $status"
e2e_pass
