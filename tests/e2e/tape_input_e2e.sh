#!/usr/bin/env bash
# Loan tapes against input that would make them run away: standard output
# appended to the tape itself.
#   bash tests/e2e/tape_input_e2e.sh build/debtrix
set -euo pipefail
program=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Standard output onto the tape being read: refused before anything is
# written, whether the tape is named or is standard input. A program that
# read its own output back would grow the file without end: a size limit and
# a time limit stop it.
printf 'years,rate,per-year,principal\n30,10,12,1000\n' >"$tmp/loans.csv"
cp "$tmp/loans.csv" "$tmp/before.csv"
for how in named standard-input; do
  status=0
  if [[ $how == named ]]; then
    (ulimit -f 10000 && timeout 10 "$program" payment --input "$tmp/loans.csv" >>"$tmp/loans.csv" 2>"$tmp/err") ||
      status=$?
  else
    (ulimit -f 10000 && timeout 10 "$program" payment --input - <"$tmp/loans.csv" >>"$tmp/loans.csv" 2>"$tmp/err") ||
      status=$?
  fi
  [[ $status == 2 ]] || fail "$how: status $status"
  grep -q 'standard output is the input itself' "$tmp/err" || fail "$how: [$(cat "$tmp/err")]"
  cmp -s "$tmp/before.csv" "$tmp/loans.csv" || fail "$how: the tape was changed"
done
# Another file appended to is no loop.
"$program" payment --input "$tmp/loans.csv" >>"$tmp/priced.csv" || fail "appending elsewhere: $?"
[[ $(wc -l <"$tmp/priced.csv") == 2 ]] || fail "appending elsewhere: [$(cat "$tmp/priced.csv")]"
echo PASS
