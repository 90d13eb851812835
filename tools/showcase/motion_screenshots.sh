#!/usr/bin/env bash
# Takes the README's screenshots of the showcase's moving-effect scenes in a real window: run it
# under a virtual X server,
#   tests/e2e/with_xvfb.sh tools/showcase/motion_screenshots.sh [build/out] [docs/showcase]
# (needs xdotool and ImageMagick's import). The scenes are reached with Right, as a user reaches
# them; their places come from the scene list.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(cd "${1:-$root/build/out}" && pwd)"
docs="${2:-$root/docs/showcase}"
mkdir -p "$docs"

# The place of a scene in the list (0 for the first).
place() {
  sed -n '/showcaseScenes\[\] = {/,/};/p' "$root/app/showcase/scenes.cpp" |
    grep -o '&[A-Za-z]*' | grep -n "^&$1\$" | cut -d: -f1 | awk '{print $1 - 1}'
}

"$out/milterra-showcase" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=$(xdotool search --sync --pid "$pid" | tail -1)
xdotool windowfocus --sync "$window"
sleep 1

key() {  # held for a few frames, as a user presses it
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
  sleep "${2:-0.6}"
}
at=0
visit() {  # scene, seconds to let it run, picture
  local target
  target=$(place "$1")
  while ((at < target)); do key Right; at=$((at + 1)); done
  sleep "$2"
  import -window "$window" "$docs/$3"
}

visit floorScene 1.5 motion_floor.png
visit tunnelScene 1.5 motion_tunnel.png
visit starsScene 1 motion_stars.png
key Escape
wait "$pid"
trap - EXIT
