#!/usr/bin/env bash
# Loan tapes: a million generated loans through `debtrix payment --input`
# on one thread and on every core, against the floor (a plain C++ program
# that does the same input and output with trivial arithmetic, built from
# ../shared/anchors/tape_floor.cpp or $FLOOR_SOURCE when it is there), the
# pipeline an analyst would write instead (pandas read_csv, the level-payment formula in numpy
# doubles, to_csv; skipped where pandas is missing), the same tape at
# --precision 56 against the 24-bit time, the same tape by the lender's
# method (--method bank, exact cents) against the screens' method on one
# thread and on every core, and the peak memory for a tenth of the rows
# against all of them; and 10,000 thirty-year loans' schedules from one tape
# (3.6 M rows) by both methods, beside the same schedules by a pandas script
# and by a Python decimal script (bench/schedule_*.py; how many loans' totals
# each gets other than debtrix's exact cents) and the floor writing nearly
# the same bytes from those rows.
#   bash bench/loan_tape_bench.sh build/debtrix        (ROWS=1000000 JOBS=nproc)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
program=$(realpath "${1:-build/debtrix}")
floor_source=${FLOOR_SOURCE:-$here/../../shared/anchors/tape_floor.cpp}
# In a linked worktree, beside the main checkout instead.
if [[ -z ${FLOOR_SOURCE:-} && ! -f $floor_source ]] &&
  common=$(git -C "$here" rev-parse --path-format=absolute --git-common-dir 2>/dev/null); then
  floor_source=$(dirname "$common")/../shared/anchors/tape_floor.cpp
fi
rows=${ROWS:-1000000}
jobs=${JOBS:-$(nproc)}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Loans as a servicer's tape holds them: an id, a term, a rate with two
# decimals, the payments a year, a principal in cents.
generate() {
  awk -v n="$1" -v seed=11 'BEGIN {
    srand(seed)
    split("12 12 12 4 26 52", per_year, " ")
    print "id,years,rate,per-year,principal"
    for (i = 1; i <= n; i++) {
      printf "L%07d,%d,%.2f,%d,%.2f\n", i, 5 + int(rand() * 26), 1 + rand() * 14,
        per_year[1 + int(rand() * 6)], 10000 + rand() * 890000
    }
  }'
}
# A Python with pandas and numpy (for the pipelines an analyst would write
# instead), and any Python 3 (for the decimal module's schedules).
python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import pandas, numpy' 2>/dev/null; then
    python=$candidate
    break
  fi
done
python_any=$python
for candidate in /usr/bin/python3 python3; do
  [[ -z $python_any ]] && command -v "$candidate" >/dev/null && python_any=$candidate
done
generate "$rows" >"$tmp/loans.csv"
generate $((rows / 10)) >"$tmp/loans_tenth.csv"
echo "loan tape: $rows rows, $(du -h "$tmp/loans.csv" | cut -f1)"

# Best of three wall-clock seconds of a command.
best_of_3() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(awk -v a="$best" -v b="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
      'BEGIN { print (a == "" || b < a) ? b : a }')
  done
  echo "$best"
}

run_debtrix() {
  "$program" payment --method screen --input "$tmp/loans.csv" --jobs "$1" -o "$tmp/out_$1.csv" || [[ $? == 3 ]]
}
one=$(best_of_3 run_debtrix 1)
awk -v r="$rows" -v t="$one" 'BEGIN { printf "debtrix --jobs 1:   %.3f s  %8.0f rows/s\n", t, r / t }'
for j in 2 4 8 "$jobs"; do
  ((j <= jobs)) || continue
  t=$(best_of_3 run_debtrix "$j")
  cmp -s "$tmp/out_1.csv" "$tmp/out_$j.csv" || { echo "outputs differ between 1 and $j jobs" >&2; exit 1; }
  awk -v r="$rows" -v t="$t" -v j="$j" -v one="$one" 'BEGIN {
    printf "debtrix --jobs %-3d  %.3f s  %8.0f rows/s  %.1f x one thread (%.2f x %d)\n",
      j, t, r / t, one / t, one / t / j, j }'
  many=$t
  [[ $j == "$jobs" ]] && break
done

# What the machine itself gives: N one-thread runs at once, each on its own
# output, against one alone (a shared or throttled machine slows each).
side_by_side() {
  local pids=()
  for ((k = 0; k < $1; k++)); do
    "$program" payment --method screen --input "$tmp/loans.csv" --jobs 1 -o "$tmp/side_$k.csv" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || [[ $? == 3 ]]; done
}
for j in 4 8; do
  ((j <= jobs)) || continue
  t=$(best_of_3 side_by_side "$j")
  awk -v j="$j" -v t="$t" -v one="$one" 'BEGIN {
    printf "%d one-thread runs at once: %.3f s, each at %.2f of its speed alone\n", j, t, one / t }'
  # One run on j threads against what the machine gives j programs.
  tj=$(best_of_3 run_debtrix "$j")
  awk -v j="$j" -v t="$t" -v tj="$tj" 'BEGIN {
    printf "--jobs %d: %.2f of what %d one-thread runs at once give\n", j, t / (j * tj), j }'
done
rm -f "$tmp"/side_*.csv

# The floor, side by side: the same tape, the payment alone, and with the
# row shape debtrix writes (--wide).
if [[ -f $floor_source ]] && command -v g++ >/dev/null &&
  g++ -std=c++20 -O2 -pthread -o "$tmp/tape_floor" "$floor_source" 2>/dev/null; then
  run_floor() { "$tmp/tape_floor" "$tmp/loans.csv" -j "$1" -o "$tmp/floor.csv" "${@:2}"; }
  floor_one=$(best_of_3 run_floor 1)
  floor_wide=$(best_of_3 run_floor 1 --wide)
  floor_many=$(best_of_3 run_floor "$jobs")
  for j in 2 4 8; do
    ((j < jobs)) || continue
    t=$(best_of_3 run_floor "$j")
    awk -v j="$j" -v t="$t" -v one="$floor_one" 'BEGIN {
      printf "floor -j %-3d        %.3f s  %.2f x %d of its one-thread speed\n", j, t, one / t / j, j }'
  done
  awk -v r="$rows" -v t="$floor_one" -v w="$floor_wide" -v m="$floor_many" -v j="$jobs" 'BEGIN {
    printf "floor -j 1:         %.3f s  %8.0f rows/s (--wide %.3f s, -j %d %.3f s)\n", t, r / t, w, j, m }'
  awk -v d="$one" -v f="$floor_wide" -v dm="${many:-$one}" -v fm="$floor_many" -v j="$jobs" 'BEGIN {
    printf "ratio to the floor: --jobs 1 every figure %.2f x --wide; --jobs %d %.2f x -j %d\n",
      d / f, j, dm / fm, j }'
  if "$program" payment --help 2>/dev/null | grep -q -- '--figures'; then
    run_payment_only() {
      "$program" payment --method screen --input "$tmp/loans.csv" --jobs "$1" --figures regular_payment \
        -o "$tmp/payment_only.csv" || [[ $? == 3 ]]
    }
    only_one=$(best_of_3 run_payment_only 1)
    only_many=$(best_of_3 run_payment_only "$jobs")
    awk -v d="$only_one" -v f="$floor_one" -v dm="$only_many" -v fm="$floor_many" -v j="$jobs" 'BEGIN {
      printf "ratio to the floor, --figures regular_payment: --jobs 1 %.2f x; --jobs %d %.2f x\n",
        d / f, j, dm / fm }'
  fi
else
  echo "floor: skipped (no $floor_source, or it did not build)"
fi

# The same tape at 56 bits: every step in LongReal.
run_debtrix56() {
  "$program" payment --input "$tmp/loans.csv" --jobs "$1" --precision 56 -o "$tmp/out56_$1.csv" ||
    [[ $? == 3 ]]
}
for j in 1 "$jobs"; do
  t56=$(best_of_3 run_debtrix56 "$j")
  t24=$one
  [[ $j == 1 ]] || t24=${many:-$one}
  awk -v r="$rows" -v t="$t56" -v j="$j" -v t24="$t24" 'BEGIN {
    printf "debtrix --jobs %-3d --precision 56:  %.3f s  %8.0f rows/s  %.2f x the 24-bit time\n",
      j, t, r / t, t / t24 }'
  [[ $j == "$jobs" ]] && break
done

# The same tape by the lender's method: exact decimal arithmetic, every
# figure from the loan's rows.
run_debtrix_bank() {
  "$program" payment --input "$tmp/loans.csv" --jobs "$1" --method bank -o "$tmp/bank_$1.csv" ||
    [[ $? == 3 ]]
}
for j in 1 "$jobs"; do
  tbank=$(best_of_3 run_debtrix_bank "$j")
  tscreen=$one
  [[ $j == 1 ]] || tscreen=${many:-$one}
  awk -v r="$rows" -v t="$tbank" -v j="$j" -v s="$tscreen" 'BEGIN {
    printf "debtrix --jobs %-3d --method bank:    %.3f s  %8.0f rows/s  %.2f x the screen method\n",
      j, t, r / t, t / s }'
  [[ $j == "$jobs" ]] && break
done
cmp -s "$tmp/bank_1.csv" "$tmp/bank_$jobs.csv" ||
  { echo "bank outputs differ between 1 and $jobs jobs" >&2; exit 1; }

# Schedules: 10,000 thirty-year loans' rows (3.6 M) from one tape, by the
# lender's method and the screens', on one thread and on every core.
awk -v seed=7 'BEGIN {
  srand(seed)
  print "id,principal,rate,years"
  for (i = 1; i <= 10000; i++) printf "S%05d,%.2f,%.2f,30\n", i, 50000 + rand() * 450000, 2 + rand() * 8
}' >"$tmp/schedules.csv"
run_schedules() {
  "$program" schedule --input "$tmp/schedules.csv" --method "$1" --jobs "$2" -o "$tmp/rows_$1_$2.csv"
}
for method in bank screen; do
  for j in 1 "$jobs"; do
    t=$(best_of_3 run_schedules "$method" "$j")
    if [[ $method == bank ]]; then
      [[ $j == 1 ]] && schedule_one=$t
      schedule_many=$t
    fi
    awk -v t="$t" -v j="$j" -v m="$method" -v b="$(stat -c %s "$tmp/rows_${method}_$j.csv")" 'BEGIN {
      printf "schedule --input, 3.6 M rows, --method %-6s --jobs %-3d %.3f s  %.0f MB/s\n",
        m, j, t, b / t / 1e6 }'
  done
  cmp -s "$tmp/rows_${method}_1.csv" "$tmp/rows_${method}_$jobs.csv" ||
    { echo "schedule rows differ between 1 and $jobs jobs" >&2; exit 1; }
  [[ $method == bank && $jobs != 1 ]] && rm -f "$tmp/rows_bank_$jobs.csv"
done
rm -f "$tmp"/rows_screen_*.csv

# The same schedules as an analyst would work them in Python, with the same
# columns: pandas (numpy doubles, each payment number one vector step across
# the loans) and the decimal module (28 digits, halves up, row by row); and
# how many loans' totals (paid, interest) come out other than debtrix's exact
# cents.
schedule_totals() {
  awk -F, 'function cents(x) { sub(/\./, "", x); return x + 0 }
    NR == 1 { for (c = 1; c <= NF; c++) col[$c] = c; next }
    $1 != id { if (NR > 2) print id, paid, interest; id = $1; paid = 0; interest = 0 }
    { paid += cents($col["payment"]); interest += cents($col["interest"]) }
    END { if (NR > 1) print id, paid, interest }' "$1"
}
totals_differing() {
  paste -d' ' <(schedule_totals "$tmp/rows_bank_1.csv") <(schedule_totals "$1") |
    awk '$1 != $4 || $2 != $5 || $3 != $6 { n++ } END { print n + 0 }'
}
run_script_schedules() { "$1" "$here/$2" "$tmp/schedules.csv" "$tmp/rows_script.csv"; }
for script in pandas decimal; do
  python_of_script=$python
  [[ $script == decimal ]] && python_of_script=$python_any
  if [[ -z $python_of_script ]]; then
    echo "schedule by $script: skipped (no Python$([[ $script == pandas ]] && echo ' with pandas'))"
    continue
  fi
  t=$(best_of_3 run_script_schedules "$python_of_script" "schedule_$script.py")
  awk -v s="$script" -v t="$t" -v one="$schedule_one" -v many="$schedule_many" -v j="$jobs" \
    -v d="$(totals_differing "$tmp/rows_script.csv")" 'BEGIN {
    printf "schedule by a %-7s script: %.3f s; debtrix --jobs 1 %.1f x faster, --jobs %d %.1f x;",
      s, t, t / one, j, t / many
    printf " totals other than debtrix'"'"'s for %d of 10000 loans\n", d }'
  rm -f "$tmp/rows_script.csv"
done

# The floor for the same bytes: it cannot work a schedule, so it reads
# debtrix's own rows (without row_principal and error, the header renamed so
# that it finds its four columns) and writes each with a payment, nearly
# as many bytes as debtrix writes.
if [[ -x $tmp/tape_floor ]]; then
  { echo "id,loan,rate,years,per-year,paid,interest,principal"
    tail -n +2 "$tmp/rows_bank_1.csv" | cut -d, -f1-7,9; } >"$tmp/floor_rows.csv"
  run_floor_rows() { "$tmp/tape_floor" "$tmp/floor_rows.csv" -j "$1" -o "$tmp/floor_rows_out.csv"; }
  floor_rows_one=$(best_of_3 run_floor_rows 1)
  floor_rows_many=$(best_of_3 run_floor_rows "$jobs")
  awk -v f1="$floor_rows_one" -v fm="$floor_rows_many" -v d1="$schedule_one" -v dm="$schedule_many" \
    -v j="$jobs" -v in_b="$(stat -c %s "$tmp/floor_rows.csv")" \
    -v out_b="$(stat -c %s "$tmp/floor_rows_out.csv")" -v d_b="$(stat -c %s "$tmp/rows_bank_1.csv")" 'BEGIN {
    printf "floor on the schedule'"'"'s rows (%.0f MB in, %.0f MB out for debtrix'"'"'s %.0f MB): -j 1 %.3f s, -j %d %.3f s\n",
      in_b / 1e6, out_b / 1e6, d_b / 1e6, f1, j, fm
    printf "ratio to the floor, schedule --input: --jobs %d %.2f x -j %d; --jobs 1 %.2f x -j 1\n",
      j, dm / fm, j, d1 / f1 }'
  rm -f "$tmp"/floor_rows*.csv
else
  echo "floor on the schedule's rows: skipped (the floor did not build)"
fi
rm -f "$tmp/rows_bank_1.csv"

# The other calculations' tapes by both methods on one thread: the same
# loans, each with the payment a cent above its level one where the
# calculation asks for a payment (the term and the balance run every row
# of it), and the loan analysis with the payment left out (the same loans
# as the regular payment's tape, so the same figures and two more) against
# that tape by the lender's method, with all its figures and with the
# payment's five.
lender_tape() {
  awk -F, -v kind="$1" 'NR == 1 {
    if (kind == "term") print "id,principal,per-year,payment,rate"
    else if (kind == "last-payment") print "id,years,rate,payment,per-year,principal"
    else if (kind == "balance") print "id,per-year,rate,payment,principal,made-this-year,years"
    else print "id,principal,count,rate,per-year"
    next
  }
  {
    i = $3 / 100 / $4; n = $2 * $4
    pay = sprintf("%.2f", $5 * i / (1 - (1 + i) ^ -n) + 0.01)
    if (kind == "term") print $1 "," $5 "," $4 "," pay "," $3
    else if (kind == "last-payment") print $1 "," $2 "," $3 "," pay "," $4 "," $5
    else if (kind == "balance") print $1 "," $4 "," $3 "," pay "," $5 "," NR % $4 "," 1 + NR % $2
    else print $1 "," $5 "," $2 * $4 "," $3 "," $4
  }' "$tmp/loans.csv"
}
run_tape() {
  "$program" "$1" --input "$tmp/$1.csv" --jobs 1 --method "$2" -o "$tmp/$1_$2.csv" "${@:3}" ||
    [[ $? == 3 ]]
}
# Best of three of two commands run in turn (one, the other, one, ...), so
# that a shared machine's slow spell falls on both alike: "A B" seconds.
best_of_3_alternating() {
  local first="" second=""
  for _ in 1 2 3; do
    first=$(best_of_1 "$1" "$first")
    second=$(best_of_1 "$2" "$second")
  done
  echo "$first $second"
}
best_of_1() {
  local start end
  start=$(date +%s.%N)
  $1 >/dev/null
  end=$(date +%s.%N)
  awk -v a="$2" -v b="$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" \
    'BEGIN { print (a == "" || b < a) ? b : a }'
}
for calculation in term last-payment balance analysis; do
  lender_tape "$calculation" >"$tmp/$calculation.csv"
  run_screen() { run_tape "$calculation" screen; }
  run_bank() { run_tape "$calculation" bank; }
  read -r tscreen tbank < <(best_of_3_alternating run_screen run_bank)
  awk -v c="$calculation" -v s="$tscreen" -v b="$tbank" 'BEGIN {
    printf "%-12s --jobs 1 --method bank: %.3f s, %.2f x the screen method (%.3f s)\n",
      c, b, b / s, s }'
  rm -f "$tmp/$calculation"_*.csv
done
# The loan analysis with the payment left out beside the regular payment's
# tape (the same loans), in turn, with all its figures and with the
# payment's five.
run_payment_bank() { run_debtrix_bank 1; }
run_analysis_bank() { run_tape analysis bank; }
run_analysis_five() {
  run_tape analysis bank --figures monthly_payment,number_of_payments,last_payment,total_interest,total_paid
}
read -r tpayment tanalysis < <(best_of_3_alternating run_payment_bank run_analysis_bank)
read -r tpayment_five tfive < <(best_of_3_alternating run_payment_bank run_analysis_five)
awk -v a="$tanalysis" -v p="$tpayment" -v f="$tfive" -v pf="$tpayment_five" 'BEGIN {
  printf "analysis, the payment left out, --method bank: %.2f x payment --method bank", a / p
  printf " (%.3f s against %.3f s; %.2f x with the payment'"'"'s five figures)\n", a, p, f / pf }'

# A one-line command: a script pricing loans one call at a time starts the
# program for each (what starting any program costs here beside it).
calls() {
  for ((k = 0; k < 500; k++)); do "$@" >/dev/null; done
}
t=$(best_of_3 calls "$program" payment --years 30 --rate 10 --per-year 12 --principal 100000)
t_true=$(best_of_3 calls /bin/true)
awk -v t="$t" -v f="$t_true" 'BEGIN {
  printf "debtrix payment ... (one call): %.2f ms (/bin/true %.2f ms)\n", t * 2, f * 2 }'

# The interactive program's peak memory in an 80 x 25 tmux pane once the
# main menu is drawn, against the least full-screen program
# (bench/minimal_painter.cpp): VmHWM, the median of 3.
painter_hwm() {
  local values=()
  for k in 1 2 3; do
    tmux -L "debtrix_bench_$$" new-session -d -s "hwm$k" -x 80 -y 25 "exec $1"
    sleep 0.5
    local pid
    pid=$(tmux -L "debtrix_bench_$$" list-panes -t "hwm$k" -F '#{pane_pid}')
    values+=("$(awk '/^VmHWM/ { print $2 }' "/proc/$pid/status")")
    tmux -L "debtrix_bench_$$" kill-session -t "hwm$k"
  done
  printf '%s\n' "${values[@]}" | sort -n | sed -n 2p
}
if command -v tmux >/dev/null && command -v g++ >/dev/null &&
  g++ -O2 -std=c++20 -o "$tmp/painter" "$here/minimal_painter.cpp" -lncursesw \
    -static-libstdc++ -static-libgcc 2>/dev/null; then
  hwm=$(painter_hwm "$program")
  hwm_painter=$(painter_hwm "$tmp/painter")
  tmux -L "debtrix_bench_$$" kill-server 2>/dev/null || true
  awk -v d="$hwm" -v p="$hwm_painter" 'BEGIN {
    printf "interactive peak RSS (VmHWM, 80 x 25): %d kB, %.2f x the minimal painter (%d kB)\n",
      d, d / p, p }'
else
  echo "interactive peak RSS: skipped (no tmux, or the painter did not build)"
fi

if [[ -n $python ]]; then
  cat >"$tmp/pipeline.py" <<'PY'
import sys
import numpy as np
import pandas as pd

df = pd.read_csv(sys.argv[1])
n = df["per-year"].to_numpy(dtype=np.float64)
i = df["rate"].to_numpy(dtype=np.float64) / (100.0 * n)
m = df["years"].to_numpy(dtype=np.float64) * n
p = df["principal"].to_numpy(dtype=np.float64)
df["regular_payment"] = np.round(p * i / (1.0 - (1.0 + i) ** -m), 2)
df.to_csv(sys.argv[2], index=False)
PY
  run_pandas() { "$python" "$tmp/pipeline.py" "$tmp/loans.csv" "$tmp/pandas.csv"; }
  pandas=$(best_of_3 run_pandas)
  awk -v r="$rows" -v t="$pandas" 'BEGIN { printf "pandas pipeline:    %.3f s  %8.0f rows/s\n", t, r / t }'
  awk -v p="$pandas" -v a="$one" -v b="$many" -v j="$jobs" 'BEGIN {
    printf "ratio: --jobs 1 is %.1f x the pandas pipeline, --jobs %d is %.1f x\n", p / a, j, p / b }'
  # Where 24-bit Real and double part at the cent.
  differ=$(paste -d, <(cut -d, -f6 "$tmp/out_1.csv") <(cut -d, -f6 "$tmp/pandas.csv") |
    awk -F, 'NR > 1 && $1 + 0 != $2 + 0 { n++ } END { print n + 0 }')
  echo "payments whose cents differ from numpy's doubles: $differ of $rows"
  differ56=$(paste -d, <(cut -d, -f6 "$tmp/out56_1.csv") <(cut -d, -f6 "$tmp/pandas.csv") |
    awk -F, 'NR > 1 && $1 + 0 != $2 + 0 { n++ } END { print n + 0 }')
  echo "at 56 bits: $differ56 of $rows"
  differ_bank=$(paste -d, <(cut -d, -f6 "$tmp/bank_1.csv") <(cut -d, -f6 "$tmp/pandas.csv") |
    awk -F, 'NR > 1 && $1 + 0 != $2 + 0 { n++ } END { print n + 0 }')
  echo "by the bank method: $differ_bank of $rows"
else
  echo "pandas pipeline: skipped (python3-pandas is not installed)"
fi

if [[ -x /usr/bin/time ]]; then
  rss() { /usr/bin/time -f %M "$program" payment --method screen --input "$1" --jobs "$2" 2>&1 >/dev/null | tail -1; }
  for j in 1 "$jobs"; do
    echo "peak RSS on $j jobs: $(rss "$tmp/loans_tenth.csv" "$j") KB for $((rows / 10)) rows," \
      "$(rss "$tmp/loans.csv" "$j") KB for $rows rows"
  done
else
  echo "peak RSS: skipped (/usr/bin/time is not installed)"
fi
