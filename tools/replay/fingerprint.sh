#!/usr/bin/env bash
# Checksums of what the game and the showcase do, for a change that must not alter behaviour:
# the boss walk (9300 frames) and a walk through every showcase scene with keys pressed in each
# (2800 frames), at 16 and at 32 bits, through the headless runner, with their traces, frame
# dumps, sound and standard error. Take the sums before the change and after, and compare them.
#
# usage: tools/replay/fingerprint.sh OUT_FOLDER RESULT_FOLDER   (OUT_FOLDER: a build's out/)
#   then: diff BEFORE/sums.txt AFTER/sums.txt
set -euo pipefail
[ $# -eq 2 ] || { sed -n 2,8p "$0"; exit 2; }
out=$(realpath "$1")
mkdir -p "$2"
result=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
script="$here/../../tests/replay/boss_run.input"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$out"/stagedata.txt "$out"/map01_*.txt .
# Right every 90 frames through the scenes; Space, Up, Left and Enter pressed inside each.
python3 - > showcase.input <<'PY'
lines, f = [], 20
for _ in range(30):
    for key, after in (("SPACE", 30), ("UP", 40), ("LEFT", 50), ("RETURN", 60)):
        lines += [f"{f + after} {key} down", f"{f + after + 3} {key} up"]
    f += 90
    lines += [f"{f} RIGHT down", f"{f + 1} RIGHT up"]
print("\n".join(lines))
PY
for depth in 16 32; do
  shots=()
  for f in $(seq 300 300 9300); do shots+=(--shot "$f:$work/boss_${depth}_$f.bmp"); done
  MILTERRA_DEPTH=$depth "$out/milterra-replay" --frames 9300 --input "$script" \
    --trace "boss_$depth.jsonl" --sound "boss_$depth.wav" "${shots[@]}" > /dev/null 2> "boss_$depth.err"
  shots=()
  for f in $(seq 15 45 2800); do shots+=(--shot "$f:$work/show_${depth}_$f.bmp"); done
  MILTERRA_DEPTH=$depth "$out/milterra-replay" --program showcase --frames 2800 \
    --input showcase.input --trace "show_$depth.jsonl" --sound "show_$depth.wav" "${shots[@]}" \
    > /dev/null 2> "show_$depth.err"
done
sha256sum ./*.jsonl ./*.wav ./*.bmp ./*.err | sort -k2 > "$result/sums.txt"
cp ./*.err "$result/"
echo "$(wc -l < "$result/sums.txt") sums in $result/sums.txt"
