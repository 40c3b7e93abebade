#!/usr/bin/env bash
# The schedule with extra payments at 56 bits against the same steps in
# exact rational arithmetic (Python's fractions): the closed-form monthly
# payment, the unrounded interest, the extras added to the principal part,
# the clamping at the balance. Every shown cent of every row and the
# summary must agree, but for a field whose exact value lies within a hair
# of a half cent. Skipped where python3 is missing.
#   bash tests/e2e/exact_schedule_e2e.sh build/debtrix
set -euo pipefail
program=$1
command -v python3 >/dev/null || { echo "SKIP: no python3"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/exact.py" <<'PY'
import math, subprocess, sys
from fractions import Fraction as F

HAIR = F(1, 10**5)  # of a cent

def cents(x):
    """Half up at the cent, and whether x is within a hair of a half cent."""
    c = x * 100
    near = abs(c - math.floor(c) - F(1, 2)) < HAIR
    c = math.floor(c + F(1, 2))
    return "%s%d.%02d" % ("-" if c < 0 else "", abs(c) // 100, abs(c) % 100), near

def schedule(principal, rate, years, extra, lumps):
    i = F(rate) / 100 / 12
    count = F(years) * 12
    assert count.denominator == 1
    m = principal * i / (1 - (1 + i) ** -int(count))
    def run(extra, lumps):
        b, k, total, rows = principal, 0, F(0), []
        while True:
            k += 1
            interest = i * b
            part = (m - interest) + extra + sum((a for a, n in lumps if n == k), F(0))
            if not part < b:
                part, b, last = b, F(0), True
            else:
                b, last = b - part, k >= count
            total += interest
            rows.append((k, interest, part, b, part + interest))
            if last:
                return rows, total
    rows, total = run(extra, lumps)
    _, total_without = run(F(0), [])
    last = rows[-1]
    return rows, (len(rows), total, total_without - total, last[2] + last[1] + last[3],
                  int(count) - len(rows))

program = sys.argv[1]
plans = [
    ("100000", "12", "30", "100", []),
    ("100000", "12", "30", "100", ["5000@12", "1000@12"]),
    ("250000", "7.5", "30", "250", ["20000@60"]),
    ("350000", "4.25", "15", "0", ["100000@1", "50000@100"]),
    ("10000", "9", "2", "37.5", ["123.45@24"]),
]
checked = skipped = 0
for principal, rate, years, extra, lumps in plans:
    args = [program, "schedule", "--principal", principal, "--rate", rate, "--years", years,
            "--precision", "56", "--extra", extra]
    for lump in lumps:
        args += ["--lump", lump]
    csv = subprocess.run(args + ["--format", "csv"], capture_output=True, check=True, text=True)
    text = subprocess.run(args, capture_output=True, check=True, text=True).stdout
    records = csv.stdout.split("\n")[1:-1]
    plan = [(F(a), int(n)) for a, n in (lump.split("@") for lump in lumps)]
    rows, summary = schedule(F(principal), F(rate), F(years), F(extra), plan)
    assert len(records) == len(rows), (principal, len(records), len(rows))
    for record, row in zip(records, rows):
        fields = record.rstrip("\r").split(",")
        assert fields[0] == str(row[0]) and fields[5] == "56", record
        for shown, exact in zip(fields[1:5], row[1:]):
            want, near = cents(exact)
            if near:
                skipped += 1
            elif shown != want:
                sys.exit("payment %s of %s: %s, exactly %s (%s)" % (row[0], principal, shown, want, record))
            checked += 1
    lines = text.split("\n")[-6:-1]
    made, interest, saved, last, saved_count = summary
    got = [line[20:].strip().replace("$", "").replace(",", "") for line in lines]
    want = [str(made), cents(interest)[0], cents(saved)[0], cents(last)[0], str(saved_count)]
    if got != want:
        sys.exit("summary of %s: %s, exactly %s" % (principal, got, want))
print("%d fields agree with exact arithmetic, %d within a hair of a half cent" % (checked, skipped))
PY
python3 "$tmp/exact.py" "$program"
echo PASS
