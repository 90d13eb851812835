#!/usr/bin/env bash
# Builds the picture pack fuzz target (the engine and the headless backend, built with clang and
# the sanitizers) and runs it from the seed corpus.
# Usage: tests/fuzz/run_pack_fuzz.sh [seconds] [work-dir]   (defaults: 660, build-fuzz/pack)
# The engine's messages stay UTF-8 in this build (clang has no Shift-JIS execution character set);
# they only pass through the headless message box, whose output libFuzzer is told to drop.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-660}"
work="${2:-$root/build-fuzz/pack}"
mkdir -p "$work/corpus"

shopt -s nullglob
sources=("$root"/engine/system/*.cpp "$root"/engine/draw/*.cpp "$root"/engine/sound/*.cpp
         "$root"/platform/common/*.cpp "$root"/platform/headless/*.cpp)
# Libraries the headless backend links, as the build finds them.
packages=(freetype2 fontconfig)
pkg-config --exists fluidsynth && packages+=(fluidsynth)

clang++ -std=c++20 -Wall -Wextra -Werror -Wno-invalid-source-encoding -g -O1 \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" $(pkg-config --cflags "${packages[@]}") \
    "${sources[@]}" "$root/tests/fuzz/pack_reader_fuzz.cpp" \
    $(pkg-config --libs "${packages[@]}") -o "$work/pack_reader_fuzz"

python3 "$root/tests/fuzz/make_pack_corpus.py" "$work/seeds"
cd "$work"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
./pack_reader_fuzz -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 -jobs=1 \
    -close_fd_mask=2 corpus seeds
