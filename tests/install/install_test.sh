#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game: its files are where
# a desktop looks for them, its launcher starts it in its data folder, and in a window of a
# virtual X server it shows its frames, ends on Esc and on the close button, and a session
# recorded there is played by the runner to the same state.
#   tests/install/install_test.sh BUILD_DIR WINDOW_TESTS
set -euo pipefail
build=$1
window_tests=$2
here="$(cd "$(dirname "$0")/../.." && pwd)"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "install test: $*" >&2
  exit 1
}
data="$prefix/share/milterra"
for f in bin/milterra share/milterra/milterra share/milterra/milterra-replay \
  share/milterra/stagedata.txt share/milterra/map01_data.txt share/milterra/map01_zk.txt \
  share/milterra/map01_teki.txt share/milterra/BMP/princess.bmp \
  share/applications/milterra.desktop; do
  [[ -e $prefix/$f ]] || fail "$f is not installed"
done
[[ -x $prefix/bin/milterra && -x $data/milterra && -x $data/milterra-replay ]] ||
  fail "the programs are not executable"
grep -qx "Exec=$prefix/bin/milterra" "$prefix/share/applications/milterra.desktop" ||
  fail "the desktop entry does not start the installed launcher"
icon=$(sed -n 's/^Icon=//p' "$prefix/share/applications/milterra.desktop")
[[ -f $icon ]] || fail "the desktop entry's icon $icon is missing"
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
started=$(mktemp -d)
(cd "$started" && env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/milterra" --record rel.txt \
  >/dev/null 2>&1) && fail "the game started without a display"
[[ -f $started/rel.txt ]] || { rm -rf "$started"; fail "the recording is not where the launcher started"; }
rm -rf "$started"

MILTERRA_BINARY="$prefix/bin/milterra" "$here/tests/e2e/with_xvfb.sh" "$window_tests" \
  --gtest_filter='*EndingTest*:RecordTest*'
