#!/usr/bin/env bash
# Terminals that are not UTF-8, and the window's real size.
# - Under a Latin-1 locale (and under plain C) every cell is one byte and one
#   column: boxes, shades and arrows come from the terminal's line-drawing
#   set, nothing is written as UTF-8, and the screen stands where it should.
# - Exported LINES and COLUMNS do not override the size of the window, and
#   the notice of a window too small gives its real size.
source "$(dirname "$0")/lib.sh"
program=$1

# A Latin-1 locale of our own, where the machine has none.
locales=$E2E_TMP/locales
mkdir -p "$locales"
latin1=""
if localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" >/dev/null 2>&1; then
  latin1=en_US.ISO-8859-1
else
  echo "note: cannot make a Latin-1 locale here; only the C locale is tried"
fi

# The pane as a person sees it: tmux marks the cells drawn from the
# line-drawing set (SO ... SI in its capture); they are shown here as the
# glyphs the set stands for.
render() {
  e2e_capture_escapes | LC_ALL=C awk '
    BEGIN {
      n = split("` ◆ a ▒ f ° g ± h ░ j ┘ k ┐ l ┌ m └ n ┼ q ─ t ├ u ┤ v ┴ w ┬ x │ y ≤ z ≥ { π | ≠ } £ ~ · + → , ← - ↑ . ↓ 0 █", m, " ")
      for (i = 1; i < n; i += 2) glyph[m[i]] = m[i + 1]
      on = 0
    }
    {
      gsub(/\033\[[0-9;]*m/, "")
      out = ""
      for (i = 1; i <= length($0); i++) {
        c = substr($0, i, 1)
        if (c == "\016") { on = 1; continue }
        if (c == "\017") { on = 0; continue }
        out = out ((on && (c in glyph)) ? glyph[c] : c)
      }
      print out
    }'
}
rendered_row() { render | sed -n "${1}p"; }

check_locale() {
  local locale=$1 record=$E2E_TMP/record-$1
  rm -f "$record"
  E2E_RECORD=$record e2e_start /usr/bin/env LOCPATH="$locales" LANG="$locale" LC_ALL="$locale" \
    "$program"
  e2e_wait_for "Please Select Option"
  sleep 0.3
  # Not a byte of UTF-8: each cell went out as one byte.
  if LC_ALL=C grep -qaP '[\x80-\xff]' "$record"; then
    e2e_fail "$locale: bytes beyond ASCII written"
  fi
  grep -qaF $'\e(0' "$record" || e2e_fail "$locale: the line-drawing set is not used"
  # Drawn where it belongs: the shaded work area, the menu window's frame,
  # the options, the help text's arrows (ASCII: xterm's set has none).
  [[ $(rendered_row 1) == " Debtrix- Loan, Mortgage and Debt Calculations"*"MENU"* ]] ||
    e2e_fail "$locale: row 1 is [$(rendered_row 1)]"
  [[ $(rendered_row 2) == "$(printf '▒%.0s' $(seq 80))" ]] ||
    e2e_fail "$locale: the work area is not shaded across: [$(rendered_row 2)]"
  [[ $(rendered_row 3) == "▒▒┌──"*"─┐▒▒"* ]] || e2e_fail "$locale: row 3 is [$(rendered_row 3)]"
  [[ $(rendered_row 6) == "▒  1. Loan Analysis, Missing Factors  │▒"* ]] ||
    e2e_fail "$locale: row 6 is [$(rendered_row 6)]"
  [[ $(rendered_row 24) == "#########Use ^ v cursor keys"* ]] ||
    e2e_fail "$locale: row 24 is [$(rendered_row 24)]"
  e2e_keys Escape
  e2e_wait_for "FUNCTION"
  [[ $(rendered_row 23) == "▒▒▒>MAIN    ▒▒ PRINT   ▒▒ INFO    ▒▒ EXIT    ▒▒"* ]] ||
    e2e_fail "$locale: bar row is [$(rendered_row 23)]"
  e2e_keys Left Enter
  [[ $(e2e_exit_status) == 0 ]] || e2e_fail "$locale: exit status"
  e2e_stop
}

[[ -n $latin1 ]] && check_locale "$latin1"
check_locale C

# An 80 x 25 window with LINES=24 exported is used.
e2e_start /usr/bin/env LINES=24 COLUMNS=70 "$program"
e2e_wait_for "Please Select Option"
e2e_expect_row 1 " Debtrix- Loan, Mortgage and Debt Calculations"
e2e_stop

# A 79 x 24 window with LINES=25 and COLUMNS=80 exported is too small.
e2e_start /bin/sh -c "sleep 0.5; exec /usr/bin/env LINES=25 COLUMNS=80 $(printf '%q' "$program")"
e2e_resize 79 24
# The notice gives the window's size: on the line below where one line has
# no room for it.
e2e_wait_for "this one is 79 × 24"
e2e_expect_row 1 "Debtrix needs a terminal of at least 80 columns and 25 rows;"
e2e_resize 120 20
e2e_wait_for "Debtrix needs a terminal of at least 80 columns and 25 rows; this one is 120 × 20"
e2e_resize 80 25
e2e_wait_for "Please Select Option"
e2e_pass
