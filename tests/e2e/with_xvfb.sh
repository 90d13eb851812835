#!/usr/bin/env bash
# Runs a command against a virtual X server of its own (1280×1024, 24 bits, no window manager;
# XVFB_SCREEN=WIDTHxHEIGHTxDEPTH asks for another size),
# on a display number the server picks itself, so that several runs can go on side by side. The
# command gets a runtime folder of its own too, so the programs' single-instance locks meet only
# the copies this run starts, never a copy the user is playing.
set -euo pipefail
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi

work=$(mktemp -d)
server=
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
server=$!
# The server writes its display number, a whole line, once it accepts connections.
number=
for _ in $(seq 200); do
  [[ -s $work/display ]] && read -r number <"$work/display" && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ -z $number ]]; then
  echo "Xvfb gave no display number" >&2
  exit 1
fi
export DISPLAY=":$number"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY

status=0
"$@" || status=$?
exit "$status"
