#!/usr/bin/env bash
# Builds the text block fuzz target (the engine and the headless platform, with libFuzzer, ASan
# and UBSan) and runs it from the seed corpus.
# Usage: tests/fuzz/run_text_fuzz.sh [seconds] [work-dir]   (defaults: 600, build-fuzz/text)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-600}"
work="${2:-$root/build-fuzz/text}"
mkdir -p "$work/corpus" "$work/objects"
cd "$root"

# The engine's strings are Shift-JIS; clang writes string literals in UTF-8 only, so the engine
# sources are compiled from copies whose literals spell the Shift-JIS bytes out.
mapfile -t engine < <(python3 tests/fuzz/sjis_sources.py "$work/sources" engine/system/*.cpp engine/draw/*.cpp)
# Libraries the headless backend links, as the build finds them.
packages=(freetype2 fontconfig cairo)
flags=(-std=c++20 -Wall -Wextra -Werror -Wno-invalid-source-encoding -g -O1 -ffp-contract=off
       -fsanitize=address,undefined -fno-sanitize-recover=all -I"$root"
       $(pkg-config --cflags "${packages[@]}"))
objects=()
for source in "${engine[@]}" platform/common/*.cpp platform/headless/*.cpp; do
    object="$work/objects/$(basename "${source%.cpp}").o"
    clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$object" &
    objects+=("$object")
    while (($(jobs -r | wc -l) >= 8)); do wait -n; done
done
wait
clang++ "${flags[@]}" -fsanitize=fuzzer tests/fuzz/text_blocks_fuzz.cpp "${objects[@]}" \
    $(pkg-config --libs "${packages[@]}") -o "$work/text_blocks_fuzz"

# New inputs go to the work corpus; the checked-in seeds stay as they are.
cd "$work"
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
./text_blocks_fuzz -max_total_time="$seconds" -max_len=600 -timeout=20 -print_final_stats=1 \
    -jobs=1 corpus "$root/tests/fuzz/corpus/text"
