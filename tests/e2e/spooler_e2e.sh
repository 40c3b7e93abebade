#!/usr/bin/env bash
# Printing through the system's spooler, with no --printer: a private cupsd
# whose queue appends each job to a file. A result page's PRINT and a printed
# schedule arrive there as the expected text; a spooler that fails half-way
# through a schedule gives the printer message; so does lp missing
# altogether (Enter restarts).
source "$(dirname "$0")/lib.sh"

program=$1
expected_schedule="$(cd "$(dirname "$0")/../calc/data" && pwd)/schedule_10k_9pct_1.5y.txt"

# make deps (and so .ci/run) installs cups-daemon and cups-client.
if ! command -v lp >/dev/null || ! command -v lpadmin >/dev/null || [[ ! -x /usr/sbin/cupsd ]]; then
  echo "SKIP: cups is not installed (make deps installs it)"
  exit 77
fi

# The private spooler: its own configuration, state and socket under E2E_TMP.
cups=$(mktemp -d)
mkdir -p "$cups"/{spool,cache,log,state,tmp,out,serverbin/backend}
chmod 755 "$cups"
chmod 777 "$cups/out" "$cups/tmp"
for part in filter daemon notifier cgi-bin monitor driver; do
  [[ -e /usr/lib/cups/$part ]] && ln -sfn "/usr/lib/cups/$part" "$cups/serverbin/$part"
done
cat >"$cups/serverbin/backend/testfile" <<'BACKEND'
#!/bin/sh
# The queue's device: append the job to the file its device URI names.
if [ $# -eq 0 ]; then echo 'direct testfile "Unknown" "Test file"'; exit 0; fi
out=${DEVICE_URI#testfile:}
if [ -n "$6" ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
BACKEND
chmod 0700 "$cups/serverbin/backend/testfile"
cat >"$cups/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$cups/cups-files.conf" <<CONF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
ServerBin $cups/serverbin
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
CONF
/usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
cupsd_pid=$!
stop_cupsd() {
  kill "$cupsd_pid" 2>/dev/null || true
  wait "$cupsd_pid" 2>/dev/null || true
  rm -rf "$cups"
  e2e_cleanup
}
trap stop_cupsd EXIT

export CUPS_SERVER=$cups/cups.sock
deadline=$((SECONDS + 10))
# lpstat -r succeeds either way; only its words tell.
until [[ $(lpstat -r 2>/dev/null) == "scheduler is running" ]]; do
  ((SECONDS < deadline)) || { cat "$cups/log/error_log" >&2; echo "FAIL: cupsd did not start"; exit 1; }
  sleep 0.1
done
printout=$cups/out/printout
touch "$printout"
chmod 666 "$printout"
lpadmin -p debtrix_e2e -E -v "testfile:$printout" -m raw 2>/dev/null ||
  { cat "$cups/log/error_log" >&2; echo "FAIL: cannot add the test queue"; exit 1; }
export PRINTER=debtrix_e2e

wait_for_file_lines() {
  local lines=$1 deadline=$((SECONDS + 15))
  until (($(wc -l <"$printout") >= lines)); do
    ((SECONDS < deadline)) || e2e_fail "the spooler delivered $(wc -l <"$printout") lines, expected $lines"
    sleep 0.1
  done
}

mortgage_to_printer() {
  e2e_wait_for "Debtrix- Main Menu"
  e2e_keys Down Down Down Down Down Enter
  e2e_wait_for "Debtrix- Mortgage Amortization Table"
  for answer in 10k 9 1.5; do
    e2e_type "$answer"
    e2e_keys Enter
  done
  e2e_wait_for "payments (Y/N)-"
  e2e_type "y"
  e2e_wait_for "2.-PRINTER"
  e2e_type "2"
}

# A result page's PRINT: one job of the page's 25 rows.
e2e_start "$program"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Down Enter
e2e_wait_for "Debtrix- Regular Loan Payments"
for answer in 30 10 12 100000; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_keys Right Enter
wait_for_file_lines 25
(($(wc -l <"$printout") == 25)) || e2e_fail "the page's job is not 25 lines"
sed -n 6p "$printout" | grep -qF $'Regular payments of    $877.57' || e2e_fail "row 6 not printed"
sed -n 6p "$printout" | grep -q $'\r$' || e2e_fail "lines do not end in CR LF"
if grep -qF "Debtrix- Regular Loan Payments" "$printout"; then e2e_fail "question window printed"; fi

# A printed schedule: the second job, exactly the expected report.
e2e_wait_for "Press ENTER key to Select from MAIN menu"
e2e_keys Enter
mortgage_to_printer
e2e_wait_for "Press ENTER key to Continue or ESCape to Quit"
e2e_keys Enter
e2e_wait_for "Press ENTER key to Select from MAIN menu"
expected_lines=$((25 + $(wc -l <"$expected_schedule")))
wait_for_file_lines "$expected_lines"
tail -n +26 "$printout" | cmp -s - "$expected_schedule" ||
  { diff <(cat -A "$expected_schedule") <(tail -n +26 "$printout" | cat -A) >&2; e2e_fail "schedule differs"; }
e2e_keys Left Enter
[[ $(e2e_exit_status) == 0 ]] || e2e_fail "exit status"
e2e_stop

# A spooler that gives up half-way through a schedule: the printer message.
fake=$cups/fake-lp
mkdir -p "$fake"
printf '#!/bin/sh\nhead -c 100 >/dev/null\nexit 1\n' >"$fake/lp"
chmod +x "$fake/lp"
e2e_start /usr/bin/env "PATH=$fake:$PATH" "$program"
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Down Down Down Down Down Enter
e2e_wait_for "Debtrix- Mortgage Amortization Table"
for answer in 100000 12 30; do e2e_type "$answer"; e2e_keys Enter; done
e2e_wait_for "payments (Y/N)-"
e2e_type "y"
e2e_wait_for "2.-PRINTER"
e2e_type "2"
for _ in $(seq 1 24); do
  if e2e_capture | grep -qF "Printer Error-Please check Printer,Press ENTER key to restart"; then break; fi
  e2e_keys Enter
  sleep 0.2
done
e2e_wait_for "Printer Error-Please check Printer,Press ENTER key to restart"
e2e_keys Enter
e2e_wait_for "Debtrix- Main Menu"
e2e_stop

# No lp at all: the printer message; Enter restarts.
empty=$cups/empty-path
mkdir -p "$empty"
e2e_start /usr/bin/env "PATH=$empty" "$program"
mortgage_to_printer
e2e_wait_for "Printer Error-Please check Printer,Press ENTER key to restart"
e2e_row 4 | grep -q '\$' && e2e_fail "payments were listed although nothing could be printed"
e2e_keys Enter
e2e_wait_for "Debtrix- Main Menu"
e2e_row 1 | grep -qF "Debtrix- Loan, Mortgage and Debt Calculations" || e2e_fail "no restart"
e2e_pass
