#!/usr/bin/env bash
# A printer that never answers cannot hold the program: a spooler stuck on a
# dead queue and a named pipe whose reader stopped reading each give the
# printer message within the printer time-out and a second; while the
# program waits for them, a signal, Ctrl+C or a closed terminal still ends
# it at once, the terminal given back. The time-out is shortened through
# DEBTRIX_PRINTER_TIMEOUT_MS (its ten seconds are pinned by a unit test),
# and every wait is for something to happen, not for a fixed time.
source "$(dirname "$0")/lib.sh"
program=$1
message="Printer Error-Please check Printer,Press ENTER key to restart"

now() { date +%s.%N; }
# Fails unless start + low <= now <= start + high (seconds).
expect_elapsed() {
  local start=$1 low=$2 high=$3 what=$4 end
  end=$(now)
  awk -v s="$start" -v e="$end" -v lo="$low" -v hi="$high" \
    'BEGIN { d = e - s; exit !(d >= lo && d <= hi) }' ||
    e2e_fail "$what took $(awk -v s="$start" -v e="$(now)" 'BEGIN { print e - s }') s, expected $low-$high s"
}

# The regular payment page, then PRINT on its bar.
print_a_page() {
  e2e_wait_for "Debtrix- Main Menu"
  e2e_keys Down Enter
  e2e_wait_for "Debtrix- Regular Loan Payments"
  for answer in 30 10 12 100000; do
    e2e_type "$answer"
    e2e_keys Enter
  done
  e2e_wait_for "Press ENTER key to Select from MAIN menu"
  e2e_keys Right
  e2e_wait_for "Press ENTER key to PRINT this Page"
  e2e_keys Enter
}

# A spooler that takes the job and never ends, like one stuck on a dead queue.
# Once it has read the whole job it notes so: the program then waits for it.
stuck=$E2E_TMP/stuck-bin
mkdir -p "$stuck"
printf '#!/bin/sh\necho $$ > %q\ncat > /dev/null\ntouch %q\nsleep 1000\n' \
  "$E2E_TMP/lp.pid" "$E2E_TMP/lp.read" >"$stuck/lp"
chmod +x "$stuck/lp"
lp_gone() {
  local pid
  pid=$(cat "$E2E_TMP/lp.pid" 2>/dev/null) || return 0
  ! kill -0 "$pid" 2>/dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$pid/stat" 2>/dev/null
}

# Waits until the stuck spooler has read the job.
spooler_has_the_job() {
  local deadline=$((SECONDS + 10))
  until [[ -e $E2E_TMP/lp.read ]]; do
    ((SECONDS < deadline)) || e2e_fail "the spooler never read the job"
    sleep 0.05
  done
}

# A time-out of one second.
timeout_ms=1000
rm -f "$E2E_TMP/lp.read"
e2e_start /usr/bin/env "PATH=$stuck:$PATH" DEBTRIX_PRINTER_TIMEOUT_MS=$timeout_ms "$program"
print_a_page
start=$(now)
e2e_wait_for "$message" 5
expect_elapsed "$start" 0.9 2.5 "the stuck spooler's message"
lp_gone || e2e_fail "the stuck spooler was not killed"
e2e_keys Enter
e2e_wait_for "Debtrix- Main Menu"
e2e_keys Escape
e2e_wait_for "FUNCTION"
e2e_keys Left Enter
[[ $(e2e_exit_status) == 0 ]] || e2e_fail "exit status after the time-out"
e2e_stop

# A named pipe whose reader does not read: with room in the pipe for the
# page, and with the pipe full.
fifo=$E2E_TMP/printer-fifo
mkfifo "$fifo"
sleep 1000 <"$fifo" &
reader=$!
filler=""
trap 'kill $reader $filler 2>/dev/null; e2e_cleanup' EXIT
# The filler writes 4 KiB at a time and reads nothing that can keep it
# waiting, so once it has written some and sleeps, the pipe is full.
pipe_is_full() {
  local deadline=$((SECONDS + 10)) written state
  while ((SECONDS < deadline)); do
    written=$(awk '$1 == "wchar:" { print $2 }' "/proc/$filler/io" 2>/dev/null || true)
    state=$(sed 's/^.*) \(.\).*$/\1/' "/proc/$filler/stat" 2>/dev/null || true)
    [[ ${written:-0} -gt 0 && $state == S ]] && return 0
    sleep 0.05
  done
  e2e_fail "the pipe did not fill"
}
for pipe in "with room" full; do
  if [[ $pipe == full ]]; then
    dd if=/dev/zero bs=4096 count=1024 status=none >"$fifo" &
    filler=$!
    pipe_is_full
  fi
  e2e_start /usr/bin/env DEBTRIX_PRINTER_TIMEOUT_MS=$timeout_ms "$program" --printer "$fifo"
  print_a_page
  start=$(now)
  e2e_wait_for "$message" 5
  expect_elapsed "$start" 0.9 2.5 "the stalled pipe's message ($pipe)"
  e2e_keys Enter
  e2e_wait_for "Debtrix- Main Menu"
  e2e_stop
done

# While the stuck spooler is waited for: SIGTERM ends the program at once,
# the terminal as it was found.
wrapper=$E2E_TMP/wrapped-debtrix
cat >"$wrapper" <<WRAP
#!/usr/bin/env bash
stty -g >"$E2E_TMP/stty-before"
PATH="$stuck:\$PATH" "$program" "\$@"
status=\$?
stty -g >"$E2E_TMP/stty-after"
exit \$status
WRAP
chmod +x "$wrapper"
rm -f "$E2E_TMP/lp.read"
E2E_SHELL_TEXT="shell text before debtrix" e2e_start "$wrapper"
print_a_page
spooler_has_the_job
pid=$(pgrep -P "$(e2e_program_pid)" -x debtrix | head -1)
[[ -n $pid ]] || e2e_fail "no debtrix process"
start=$(now)
kill -TERM "$pid"
[[ $(e2e_exit_status 3) == 143 ]] || e2e_fail "SIGTERM while printing: wrong exit status"
expect_elapsed "$start" 0 1.5 "SIGTERM while printing"
e2e_wait_for "shell text before debtrix"
cmp -s "$E2E_TMP/stty-before" "$E2E_TMP/stty-after" || e2e_fail "terminal settings changed"
e2e_stop
# The spooler was left to finish on its own; it never will.
kill -KILL -- "-$(cat "$E2E_TMP/lp.pid")" 2>/dev/null || true

# Ctrl+C while the stuck spooler is waited for breaks off the program.
rm -f "$E2E_TMP/lp.read"
e2e_start /usr/bin/env "PATH=$stuck:$PATH" "$program"
print_a_page
spooler_has_the_job
start=$(now)
e2e_keys C-c
[[ $(e2e_exit_status 3) == 1 ]] || e2e_fail "Ctrl+C while printing: wrong exit status"
expect_elapsed "$start" 0 1.5 "Ctrl+C while printing"
e2e_wait_for "*Break*"
e2e_stop
kill -KILL -- "-$(cat "$E2E_TMP/lp.pid")" 2>/dev/null || true

# The terminal closed while the stuck spooler is waited for.
rm -f "$E2E_TMP/lp.read"
e2e_start /usr/bin/env "PATH=$stuck:$PATH" "$program"
print_a_page
spooler_has_the_job
pid=$(e2e_program_pid)
tmux -L "$E2E_SOCKET" kill-server
deadline=$((SECONDS + 3))
while kill -0 "$pid" 2>/dev/null; do
  ((SECONDS < deadline)) || e2e_fail "the program outlived its terminal while printing"
  sleep 0.1
done
# The spooler was left to finish on its own; it never will.
kill -KILL -- "-$(cat "$E2E_TMP/lp.pid")" 2>/dev/null || true
e2e_pass
