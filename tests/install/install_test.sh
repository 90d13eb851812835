#!/usr/bin/env bash
# Installs the game and the showcase into a temporary prefix and plays them there: their files
# are where a desktop looks for them, the launchers start them from their data folder, a
# recording named relatively (`--record FILE`, `--record=FILE`, MILTERRA_RECORD) lands where the
# launcher was started, every scene of the showcase finds its files, and in windows of a virtual
# X server the game shows its frames, ends on Esc and on the close button, a session recorded
# there is played by the runner to the same state, and the showcase draws what the runner draws.
#   tests/install/install_test.sh BUILD_DIR WINDOW_TESTS
#       installs the build tree BUILD_DIR
#   tests/install/install_test.sh --after-play WINDOW_TESTS
#       does what the README tells a user, in a fresh copy of the checkout (sharing its
#       build-assets/): `scripts/play` (built only, not started), then
#       `cmake --install build --prefix PREFIX`
set -euo pipefail
source_tree=$1
window_tests=$2
here="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "install test: $*" >&2
  exit 1
}

if [[ $source_tree == --after-play ]]; then
  copy=$work/checkout
  mkdir "$copy"
  tar -C "$here" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
  mkdir -p "$here/build-assets"
  ln -s "$here/build-assets" "$copy/build-assets"
  cd "$copy"
  scripts/play --build-only >"$work/play.log" 2>&1 ||
    { tail -n 40 "$work/play.log" >&2; fail "scripts/play did not build"; }
  build=build
else
  build=$source_tree
fi
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install $build failed"; }

data="$prefix/share/milterra"
for f in bin/milterra bin/milterra-showcase share/milterra/milterra \
  share/milterra/milterra-replay share/milterra/milterra-showcase share/milterra/stagedata.txt \
  share/milterra/map01_data.txt share/milterra/map01_zk.txt share/milterra/map01_teki.txt \
  share/milterra/BMP/princess.bmp share/milterra/showcase/showcase.pak \
  share/milterra/showcase/music.pak share/milterra/showcase/sounds/chime.wav \
  share/milterra/showcase/theme.mid share/applications/milterra.desktop \
  share/applications/milterra-showcase.desktop; do
  [[ -e $prefix/$f ]] || fail "$f is not installed"
  grep -qxF "$prefix/$f" "$build/install_manifest.txt" || fail "$f is not in the install manifest"
done
for f in bin/milterra bin/milterra-showcase share/milterra/milterra share/milterra/milterra-replay \
  share/milterra/milterra-showcase; do
  [[ -x $prefix/$f ]] || fail "$f is not executable"
done
for entry in milterra milterra-showcase; do
  desktop=$prefix/share/applications/$entry.desktop
  grep -qx "Exec=$prefix/bin/$entry" "$desktop" ||
    fail "the desktop entry $entry.desktop does not start the installed launcher"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [[ -f $icon ]] || fail "the icon $icon of $entry.desktop is missing"
done
# Each icon is a PNG of its size, with an alpha channel.
for size in 16 24 32 48 64 128 256; do
  python3 - "$prefix/share/icons/hicolor/${size}x${size}/apps/milterra.png" "$size" <<'PY' ||
import struct, sys
data = open(sys.argv[1], "rb").read()
size = int(sys.argv[2])
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
assert struct.unpack(">IIBB", data[16:26]) == (size, size, 8, 6), struct.unpack(">IIBB", data[16:26])
PY
    fail "the ${size}x${size} icon is not a ${size}x${size} RGBA PNG"
done

# The launcher passes options on, and a recording named relatively lands where it was started
# (here without a display: the game refuses to start, after opening its recording).
help=$("$prefix/bin/milterra" --help)
[[ $help == *"--record FILE"*"MILTERRA_RECORD=FILE"* ]] || fail "--help says nothing of --record"
status=0
"$prefix/bin/milterra" --bogus 2>/dev/null || status=$?
((status == 2)) || fail "an unknown option gave status $status, not 2"
status=0
"$prefix/bin/milterra" --record 2>/dev/null || status=$?
((status == 2)) || fail "--record without a file gave status $status, not 2"
started="$work/started here"
mkdir "$started"
# The recording FILE of the command that follows, run where `started` is.
record_from_elsewhere() {
  local file=$1
  shift
  (cd "$started" && env -u DISPLAY -u WAYLAND_DISPLAY -u MILTERRA_RECORD "$@" >/dev/null 2>&1) &&
    fail "the game started without a display"
  [[ -f $started/$file ]] || fail "the recording $file is not where the launcher was started"
  [[ ! -e $data/$file ]] || fail "the recording $file is in the data folder"
}
record_from_elsewhere rel.txt "$prefix/bin/milterra" --record rel.txt
record_from_elsewhere rel2.txt "$prefix/bin/milterra" --record=rel2.txt
record_from_elsewhere rel3.txt env MILTERRA_RECORD=rel3.txt "$prefix/bin/milterra"

# Every scene of the installed showcase finds its pictures and sounds: the installed runner
# walks through them all (Right every 30 frames) without an error box.
for ((i = 0; i < 27; ++i)); do
  echo "$((20 + 30 * i)) RIGHT down"
  echo "$((21 + 30 * i)) RIGHT up"
done >"$work/walk.txt"
(cd "$started" && "$data/milterra-replay" --program showcase --frames 860 \
  --input "$work/walk.txt" --trace "$work/walk.jsonl") || fail "the installed runner failed"
python3 - "$work/walk.jsonl" <<'PY' || fail "the installed showcase misses files of its scenes"
import json, sys
frames = [json.loads(line) for line in open(sys.argv[1])]
assert len(frames) == 860, len(frames)
assert sorted({f["scene"] for f in frames}) == list(range(28)), "not every scene was reached"
errors = [(f["frame"], f["scene"]) for f in frames if f["errors"]]
assert not errors, f"error boxes from (frame, scene) {errors[0]} on"
PY

# The game and the showcase in windows, through their launchers; the runner that replays them is
# the installed one, which reads the world in its data folder.
MILTERRA_BINARY="$prefix/bin/milterra" SHOWCASE_BINARY="$prefix/bin/milterra-showcase" \
  MILTERRA_REPLAY="$data/milterra-replay" MILTERRA_SCALE='' "$here/tests/e2e/with_xvfb.sh" \
  "$window_tests" --gtest_filter='*EndingTest*:RecordTest*:ShowcaseWindowTest*'
