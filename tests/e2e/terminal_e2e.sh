#!/usr/bin/env bash
# The terminal layer in a real terminal: the screen as drawn, keys, size
# changes, every way out giving the terminal back, and printing to a file.
#   bash tests/e2e/terminal_e2e.sh path/to/debtrix
set -euo pipefail
source "$(dirname "$0")/lib.sh"
program=$1
title="Debtrix- Loan, Mortgage and Debt Calculations"
shell_text="shell text before debtrix"

# --- options -----------------------------------------------------------------
out=$("$program" --version)
[[ $out == "debtrix "[0-9]* ]] || e2e_fail "--version printed [$out]"
out=$("$program" --help)
[[ $out == *"usage: debtrix"* && $out == *"--printer FILE"* ]] || e2e_fail "--help printed [$out]"
# A usage error: its message, then one line pointing to --help.
for bad in --bogus -x --printer paymnet extra-argument; do
  args=("$bad")
  [[ $bad == extra-argument ]] && args=(--printer /dev/null extra-argument)
  set +e
  out=$("$program" "${args[@]}" 2>"$E2E_TMP/stderr" </dev/null)
  status=$?
  set -e
  [[ $status == 2 ]] || e2e_fail "${args[*]}: status $status, expected 2"
  [[ -z $out ]] || e2e_fail "${args[*]}: printed [$out] on stdout"
  [[ $(wc -l <"$E2E_TMP/stderr") == 2 && $(sed -n 1p "$E2E_TMP/stderr") == "debtrix: "* &&
    $(sed -n 2p "$E2E_TMP/stderr") == "Run 'debtrix --help' for the options and subcommands." ]] ||
    e2e_fail "${args[*]}: stderr [$(cat "$E2E_TMP/stderr")]"
done
grep -qF 'unknown subcommand "paymnet"' <(set +e; "$program" paymnet 2>&1 </dev/null) ||
  e2e_fail "paymnet: not named as an unknown subcommand"

expect_shell_back() {
  e2e_wait_for "$shell_text"
  e2e_wait_gone "$title"
  e2e_stty_kept
}

# Waits until row $1, with its attributes as escapes, holds $2.
wait_for_row_escapes() {
  local deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    if e2e_capture_escapes | sed -n "${1}p" | grep -qF -- "$2"; then return 0; fi
    sleep 0.1
  done
  e2e_fail "row $1 never held [$(printf '%q' "$2")]"
}

# DEC private modes that the recorded output $1 switches on and leaves on;
# autowrap (7) and a visible cursor (25) are the terminal's own defaults.
modes_left_on() {
  grep -aoE $'\e\\[\\?[0-9;]+[hl]' "$1" | tr -d $'\e[?' |
    awk '{ n = split(substr($0, 1, length($0) - 1), m, ";")
           for (i = 1; i <= n; ++i) state[m[i]] = substr($0, length($0)) }
         END { for (k in state) if (state[k] == "h" && k != 7 && k != 25) print k }'
}

# --- the menu as drawn, and EXIT ----------------------------------------------
record=$E2E_TMP/output.bin
E2E_RECORD=$record E2E_SHELL_TEXT=$shell_text e2e_start "$program"
e2e_wait_for "$title"
[[ $(e2e_capture | wc -l) -ge 25 ]] || e2e_fail "pane has fewer than 25 rows"
# The whole menu in its colours: the title bar black on light grey, the
# highlighted option bright white on black, the bands dark grey on light
# grey; nothing of what the shell printed before.
e2e_expect_screen menu_option_1

e2e_keys Escape
e2e_wait_for "FUNCTION"
e2e_keys Left
e2e_wait_for "To EXIT this Program Press ENTER key"
e2e_expect_screen menu_bar_on_exit
e2e_keys Enter
[[ $(e2e_exit_status) == 0 ]] || e2e_fail "EXIT gave a non-zero status"
expect_shell_back
# Every terminal mode the program switched was switched back.
left_on=$(modes_left_on "$record")
[[ -z $left_on ]] || e2e_fail "modes left on after EXIT: $left_on"
[[ $(grep -aoE $'\e[=>]' "$record" | tail -1) == $'\e>' ]] || e2e_fail "keypad left in application mode"
e2e_stop

# --- without colours: the hidden entry stays hidden --------------------------------
E2E_TERM=vt100 e2e_start "$program"
e2e_wait_for "$title"
e2e_type "3"
e2e_type "45"
e2e_keys Enter
# 48 is no option: none is highlighted until Down highlights the second.
e2e_keys Down
wait_for_row_escapes 7 $'\e[0;1m\e[39m\e[49m2. Calculate Regular'
# Without colours the typed 48 stays hidden on the message row.
e2e_expect_screen menu_without_colours
e2e_stop

# --- direct colour: bright colours as such -----------------------------------------
if command -v tic >/dev/null; then
  mkdir -p "$E2E_TMP/terminfo"
  cat >"$E2E_TMP/direct.src" <<'TERMINFO'
debtrix-direct|terminal with direct colour for the tests,
	RGB, colors#0x1000000, pairs#0x10000,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38\:2\:\:%p1%{65536}%/%d\:%p1%{256}%/%{255}%&%d\:%p1%{255}%&%d%;m,
	use=xterm-256color,
TERMINFO
  tic -x -o "$E2E_TMP/terminfo" "$E2E_TMP/direct.src"
  E2E_TERM=debtrix-direct E2E_TERMINFO=$E2E_TMP/terminfo e2e_start "$program"
  e2e_wait_for "$title"
  # White on black for the highlight, dark grey on light grey for the bands.
  wait_for_row_escapes 6 $'\e[38;2;255;255;255m\e[40m1. Loan Analysis'
  e2e_expect_screen menu_direct_colour
  e2e_stop
fi

# --- too small, then big enough again --------------------------------------------
e2e_start "$program"
e2e_wait_for "$title"
e2e_resize 70 20
e2e_wait_for "this one is 70 × 20"
e2e_expect_row 1 "Debtrix needs a terminal of at least 80 columns and 25 rows;"
e2e_expect_row 2 "this one is 70 × 20"
[[ $(e2e_capture | grep -c '[^ ]') == 2 ]] || e2e_fail "more than the notice on a small pane"
# Keys typed while the screen cannot be shown do nothing.
e2e_keys Down Down Enter
sleep 0.3
e2e_resize 80 25
e2e_wait_for "$title"
e2e_wait_gone "Debtrix needs a terminal"
# The menu as at start: the keys typed on the small pane moved nothing.
e2e_expect_screen menu_option_1
# Larger: the screen stands in the middle, the surround blank; back at
# 80 x 25 it fills the window again.
e2e_resize 100 30
deadline=$((SECONDS + 10))
until [[ $(e2e_row 3) == "           $title"* ]]; do
  ((SECONDS < deadline)) || e2e_fail "screen not centred in 100 x 30: row 3 is [$(e2e_row 3)]"
  sleep 0.1
done
for row in 1 2 28 29 30; do
  [[ -z $(e2e_row $row | tr -d ' ') ]] || e2e_fail "row $row around the screen is not blank"
done
# Ten blank columns, the 80 of the screen, and nothing after them.
[[ $(e2e_row 4) == "          ░"* && $(e2e_row 4 | LC_ALL=C.UTF-8 wc -m) -eq 91 ]] ||
  e2e_fail "columns beside the screen are not blank: [$(e2e_row 4)]"
e2e_resize 80 25
deadline=$((SECONDS + 10))
until [[ $(e2e_row 1) == " $title"* ]]; do
  ((SECONDS < deadline)) || e2e_fail "back at 80 x 25 the screen does not fill the window"
  sleep 0.1
done
e2e_stop

# --- SIGTERM from outside --------------------------------------------------------
E2E_SHELL_TEXT=$shell_text e2e_start "$program"
e2e_wait_for "$title"
kill -TERM "$(e2e_program_pid)"
status=$(e2e_exit_status)
[[ $status == 143 ]] || e2e_fail "SIGTERM gave status $status, expected 143"
expect_shell_back
e2e_stop

# --- a signal that ends the program at once ------------------------------------------
E2E_SHELL_TEXT=$shell_text e2e_start "$program"
e2e_wait_for "$title"
kill -USR1 "$(e2e_program_pid)"
status=$(e2e_exit_status)
[[ $status == 138 ]] || e2e_fail "SIGUSR1 gave status $status, expected 138"
expect_shell_back
e2e_stop

# --- a terminal that strips the eighth bit and drops CR: raw input all the same --------
E2E_STTY="istrip igncr" E2E_SHELL_TEXT=$shell_text e2e_start "$program"
e2e_wait_for "$title"
e2e_keys Down Enter
e2e_wait_for "Enter the term of the loan, in years:"
e2e_type "1é2"
e2e_wait_for "years:     1é2"
e2e_keys C-c
[[ $(e2e_exit_status) == 1 ]] || e2e_fail "Ctrl+C gave a status other than 1"
expect_shell_back
e2e_stop

# --- typing in an answer, then Ctrl+C --------------------------------------------
E2E_SHELL_TEXT=$shell_text e2e_start "$program"
e2e_wait_for "$title"
e2e_keys Down Enter
e2e_wait_for "Enter the term of the loan, in years:"
# UTF-8 in, code page 437 glyphs out; the euro sign has no form and is refused.
e2e_type "1é€2"
e2e_wait_for "years:     1é2"
e2e_keys Left BSpace
e2e_wait_for "years:     12 "
e2e_keys C-c
e2e_wait_for "*Break*"
status=$(e2e_exit_status)
[[ $status == 1 ]] || e2e_fail "Ctrl+C gave status $status, expected 1"
expect_shell_back
e2e_stop

# --- PRINT of a result page, to a file ---------------------------------------------
printout=$E2E_TMP/printout.txt
e2e_start "$program" --printer "$printout"
e2e_wait_for "$title"
e2e_keys Down Enter
e2e_wait_for "Enter the term of the loan, in years:"
for answer in 30 6 12 100000; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "Regular payments of"
e2e_wait_for "FUNCTION"
e2e_keys Right
e2e_wait_for "Press ENTER key to PRINT this Page"
e2e_keys Enter
deadline=$((SECONDS + 10))
until [[ -s $printout ]] || ((SECONDS >= deadline)); do sleep 0.1; done
[[ -s $printout ]] || e2e_fail "nothing printed to $printout"
e2e_wait_for "Press ENTER key to Select from MAIN menu"
[[ $(grep -c $'\r$' "$printout") == 25 ]] || e2e_fail "printout is not 25 lines ending in CR LF"
[[ $(wc -l <"$printout") == 25 ]] || e2e_fail "printout has other line ends"
sed -n 6p "$printout" | grep -q 'Regular payments of' || e2e_fail "printout lacks the payment line"
grep -q '[░▒▓]' "$printout" && e2e_fail "printout holds the screen's shading"
e2e_keys Left
e2e_wait_for "To EXIT this Program Press ENTER key"
e2e_keys Enter
[[ $(e2e_exit_status) == 0 ]] || e2e_fail "EXIT after printing gave a non-zero status"
e2e_stop

e2e_pass
