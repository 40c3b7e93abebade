#!/usr/bin/env bash
# The interactive program carries none of the command line: it needs
# neither libcsv nor GMP, and `debtrix SUBCOMMAND` becomes debtrix-cli,
# found beside it (the build tree) or in libexec/debtrix under the same
# prefix (an install), never on PATH; without it, a clear message.
#   bash tests/e2e/program_split_e2e.sh build/debtrix
set -euo pipefail
program=$(realpath "$1")
build_dir=$(dirname "$program")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
command -v readelf >/dev/null || { echo "SKIP: readelf is not installed"; exit 77; }

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd' ')
[[ $needed != *libcsv* && $needed != *libgmp* ]] || fail "the interactive program needs: $needed"

args=(payment --years 30 --rate 6.5 --per-year 12 --principal 100k --format csv)
want=$("$program" "${args[@]}")

# An install's layout under another prefix.
mkdir -p "$tmp/prefix/bin" "$tmp/prefix/libexec/debtrix"
cp "$program" "$tmp/prefix/bin/debtrix"
cp "$build_dir/debtrix-cli" "$tmp/prefix/libexec/debtrix/debtrix-cli"
[[ $("$tmp/prefix/bin/debtrix" "${args[@]}") == "$want" ]] || fail "installed layout"

# A debtrix-cli on PATH is never what runs.
mkdir -p "$tmp/path" "$tmp/alone"
printf '#!/bin/sh\necho impostor\n' >"$tmp/path/debtrix-cli"
chmod +x "$tmp/path/debtrix-cli"
cp "$program" "$tmp/alone/debtrix"
status=0
out=$(PATH="$tmp/path:$PATH" "$tmp/alone/debtrix" "${args[@]}" 2>&1) || status=$?
[[ $status == 1 && $out == *"not installed: no "*"/debtrix-cli" ]] ||
  fail "without debtrix-cli: status $status, [$out]"

# Exit statuses and standard input pass through unchanged.
status=0
"$program" payment --years 30 --rate 0 --per-year 12 --principal 1 >/dev/null 2>&1 || status=$?
[[ $status == 1 ]] || fail "a calculation error exits $status"
status=0
"$program" payment --bogus >/dev/null 2>&1 || status=$?
[[ $status == 2 ]] || fail "a usage error exits $status"
printf 'years,rate,per-year,principal\n30,6.5,12,100000\n' | "$program" payment --input - |
  grep -q '^30,6.5,12,100000,632.07,' || fail "a tape on standard input"
echo "PASS: program_split_e2e"
