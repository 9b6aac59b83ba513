#!/usr/bin/env bash
# Runs a program under a fresh virtual X server and passes its exit status on. Where Xvfb is
# missing or cannot start it says so and exits 77, which CTest counts as skipped.
set -u
if ! command -v Xvfb >/dev/null; then
  echo "skipped: Xvfb is not installed (scripts/setup installs it)"
  exit 77
fi
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
# Xvfb picks a free display itself and writes its number once it accepts clients, so tests
# running side by side never race for one.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fifo_dir/display" >"$fifo_dir/log" 2>&1 &
server=$!
# Waits for that event, however long a loaded machine takes: CTest's timeout bounds the wait.
while [ ! -s "$fifo_dir/display" ]; do
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$fifo_dir/display" ]; then
  echo "skipped: Xvfb could not start: $(tail -n 1 "$fifo_dir/log")"
  kill "$server" 2>/dev/null
  exit 77
fi
DISPLAY=":$(head -n 1 "$fifo_dir/display")" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
