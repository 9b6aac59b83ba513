#!/usr/bin/env bash
# drive --beauty-shots end to end: a short sequence of small frames in a fresh folder, a second
# run beside it, and a run that cannot write, which must fail with one line.
set -u
drive="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "drive_beauty_shots: $*"; exit 1; }

for run in 0 1; do
  "$drive" --beauty-shots 0.1 --size 64x40 --out "$work/out" >"$work/stdout" 2>"$work/stderr"
  status=$?
  if [ "$status" -eq 2 ] && grep -q "no OpenGL ES off-screen context" "$work/stderr"; then
    echo "drive_beauty_shots: skipped, $(cat "$work/stderr")"
    exit 77
  fi
  [ "$status" -eq 0 ] || fail "run $run exited with $status: $(cat "$work/stderr")"
  [ -s "$work/stderr" ] && fail "run $run wrote errors: $(cat "$work/stderr")"
  folder="$work/out/BeautyShots/open world/$run"
  names="$(cd "$folder" && ls -A | sort -n | tr '\n' ' ')"
  [ "$names" = "1.png 2.png 3.png 4.png 5.png 6.png " ] || fail "run $run wrote '$names'"
  grep -qx "drive: wrote 6 frames of 64x40 to $folder" "$work/stdout" ||
    fail "run $run said: $(cat "$work/stdout")"
done

# A file where the folder should be: no sequence, status 1 and one line that names the path.
touch "$work/file"
"$drive" --beauty-shots 0.1 --size 64x40 --out "$work/file/out" >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "an unwritable folder gave status $status"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "an unwritable folder said: $(cat "$work/stderr")"
grep -q "$work/file/out" "$work/stderr" || fail "the error names no path: $(cat "$work/stderr")"

# A folder of beauty shots that is a file: the capture stops with one line, status 1.
mkdir -p "$work/blocked" && touch "$work/blocked/BeautyShots"
"$drive" --beauty-shots 0.1 --size 64x40 --out "$work/blocked" >"$work/stdout" 2>"$work/stderr"
status=$?
[ "$status" -eq 1 ] || fail "a blocked sequence folder gave status $status"
[ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "a blocked sequence folder said: $(cat "$work/stderr")"
grep -q "beauty shots stopped: cannot create folder '$work/blocked/BeautyShots/open world'" "$work/stderr" ||
  fail "unexpected error: $(cat "$work/stderr")"
echo "drive_beauty_shots: 4 passed, 0 failed"
