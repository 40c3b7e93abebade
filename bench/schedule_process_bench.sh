#!/usr/bin/env bash
# The whole process: a 30-year schedule printed to a temporary file, the
# program run in tmux at 80 x 25 with every key typed ahead, timed by
# /usr/bin/time -v (wall clock, CPU, peak resident set).
#   bash bench/schedule_process_bench.sh build/debtrix
set -euo pipefail
program=$(realpath "$1")
tmp=$(mktemp -d)
socket="debtrix-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$tmp"' EXIT

tmux -L "$socket" -f /dev/null new-session -d -s bench -x 80 -y 25 \
  "TERM=xterm-256color LANG=C.UTF-8 /usr/bin/time -v -o $tmp/time.txt $program --printer $tmp/report.txt; touch $tmp/done; sleep 600"
keys() { tmux -L "$socket" send-keys -t bench "$@"; }
deadline=$((SECONDS + 20))
until tmux -L "$socket" capture-pane -p -t bench | grep -qF "Debtrix- Main Menu"; do
  ((SECONDS < deadline)) || { echo "the program did not start" >&2; exit 1; }
  sleep 0.05
done
# All keys in one go, so the wall clock is the program's, not the sender's.
enters=()
for _ in $(seq 24); do enters+=(Enter); done
keys Down Down Down Down Down Enter 100000 Enter 12 Enter 30 Enter y2 "${enters[@]}" Left Enter
until [[ -f $tmp/done ]]; do
  ((SECONDS < deadline)) || { echo "the program did not end" >&2; exit 1; }
  sleep 0.05
done
lines=$(wc -l <"$tmp/report.txt")
echo "report: $lines lines, $(wc -c <"$tmp/report.txt") bytes"
grep -E "Elapsed \(wall clock\)|User time|System time|Maximum resident set size" "$tmp/time.txt"
[[ $lines == 363 ]] || { echo "expected 363 report lines" >&2; exit 1; }
