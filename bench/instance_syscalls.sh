#!/usr/bin/env bash
# Counts the system calls of the game running in its window for a while (default 10 s), under a
# virtual X server of its own, and prints strace's summary of those that poll or accept
# connections: what serving the single-instance socket costs per frame.
#   bench/instance_syscalls.sh [BUILD_OUT] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-$root/build/out}" && pwd)
seconds=${2:-10}
if [[ -z ${MEASURING_UNDER_XVFB:-} ]]; then
  MEASURING_UNDER_XVFB=1 exec "$root/tests/e2e/with_xvfb.sh" "$0" "$out" "$seconds"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$out"
strace -f -c -o "$work/summary" sh -c 'echo $$ >"$1"; exec ./milterra' sh "$work/pid" 2>/dev/null &
tracer=$!
for _ in $(seq 100); do [[ -s $work/pid ]] && break; sleep 0.05; done
sleep "$seconds"
kill -TERM "$(cat "$work/pid")"
wait "$tracer" || true
echo "system calls of the game over $seconds s:"
grep -E '^ *% time|^ *-+|accept4|poll|recvmsg|clock_nanosleep|nanosleep| total' "$work/summary"
