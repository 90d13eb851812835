#!/usr/bin/env bash
# Takes the README's screenshots of the showcase in a real window: run it under a virtual X server,
#   tests/e2e/with_xvfb.sh tools/showcase/screenshots.sh [build/out] [docs/showcase]
# (needs xdotool and ImageMagick's import). Each scene is reached with the keys a user presses.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(cd "${1:-$root/build/out}" && pwd)"
docs="${2:-$root/docs/showcase}"
mkdir -p "$docs"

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
shot() {
  import -window "$window" "$docs/$1"
}

key Right                          # screen transitions
for _ in 1 2 3 4 5 6 7 8 9; do key Down 0.1; done
xdotool keydown Return; sleep 0.1      # type 9: the night closes in from above and below
shot transition.png
xdotool keyup Return; sleep 0.6
key Right                          # the scroll page
key Return; key Down 0.1
xdotool keydown Down; sleep 2; xdotool keyup Down; sleep 0.3
shot scroll_page.png
key Return
key Right                          # picture packs
key Return 0.3                     # the green gem, swapped in under the same number
shot picture_packs.png
key Right; key Right               # joysticks, system services
key Right 2.5                      # the story: its paragraph half typed
shot story.png
key Escape
wait "$pid"
trap - EXIT
