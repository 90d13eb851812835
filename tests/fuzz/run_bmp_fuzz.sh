#!/usr/bin/env bash
# Builds the BMP decoder fuzz target and runs it from the seed corpus.
# Usage: tests/fuzz/run_bmp_fuzz.sh [seconds] [work-dir]   (defaults: 660, build-fuzz/bmp)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-660}"
work="${2:-$root/build-fuzz/bmp}"
mkdir -p "$work/corpus"

clang++ -std=c++20 -Wall -Wextra -Werror -g -O1 \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/platform/formats/bmp_decoder.cpp" \
    "$root/tests/fuzz/bmp_decoder_fuzz.cpp" -o "$work/bmp_decoder_fuzz"

# New inputs go to the work corpus; the checked-in seeds stay as they are.
cd "$work"
./bmp_decoder_fuzz -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 -jobs=1 \
    corpus "$root/tests/fuzz/corpus/bmp"
