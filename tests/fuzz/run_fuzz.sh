#!/usr/bin/env bash
# Builds a fuzz target with clang and libFuzzer under AddressSanitizer and UBSan, and runs it from
# its checked-in seed corpus. New inputs go to a work corpus; the checked-in seeds stay as they
# are (copy an input worth keeping into tests/fuzz/corpus/<corpus>/, and its regression test in
# ctest, <target>_corpus, runs it from then on).
#
#   tests/fuzz/run_fuzz.sh TARGET [seconds] [work-dir] [-- fuzzer options]
#   TARGET: world_files|input_script|bmp_decoder|pack_reader|wave_reader|sound_pack|text_blocks|glyph_atlas|midi_file
#   (defaults: 600 seconds, build-fuzz/work/<target>)
#
# The build is build-fuzz/, configured with -DMILTERRA_FUZZ=ON and clang. The engine's and the
# game's strings are Shift-JIS: GCC encodes their literals with -fexec-charset=CP932, which clang
# lacks, so in this build every source of those libraries is compiled from a copy whose
# non-ASCII literal characters are written as octal escapes of their Shift-JIS bytes
# (tools/build/shift_jis_literals.py): the program sees exactly the bytes the GCC build has.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
target="${1:?usage: $0 world_files|input_script|bmp_decoder|pack_reader|wave_reader|sound_pack|text_blocks|glyph_atlas|midi_file [seconds] [work-dir] [-- options]}"
shift
seconds=600
work="$root/build-fuzz/work/$target"
if [[ $# -gt 0 && $1 != -- ]]; then seconds=$1; shift; fi
if [[ $# -gt 0 && $1 != -- ]]; then work=$1; shift; fi
[[ $# -gt 0 && $1 == -- ]] && shift

case $target in
  world_files) corpus=world; options=(-max_len=131072 -close_fd_mask=2) ;;
  input_script) corpus=input_script; options=(-max_len=4096) ;;
  bmp_decoder) corpus=bmp; options=(-max_len=4096) ;;
  pack_reader) corpus=pack; options=(-max_len=4096 -close_fd_mask=2) ;;
  wave_reader) corpus=wave; options=(-max_len=8192) ;;
  sound_pack) corpus=sound_pack; options=(-max_len=8192) ;;
  text_blocks) corpus=text; options=(-max_len=600 -timeout=20) ;;
  glyph_atlas) corpus=glyph_atlas; options=(-max_len=4096) ;;
  # A hang in the synthesizer is a finding: the sequencer gives a block up after 2 s, and
  # libFuzzer stops an input that runs past its time.
  midi_file) corpus=midi; options=(-max_len=2048 -timeout=10 -close_fd_mask=2) ;;
  *) echo "unknown fuzz target $target" >&2; exit 2 ;;
esac

build="$root/build-fuzz"
if [[ ! -f $build/build.ninja ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMILTERRA_FUZZ=ON -DMILTERRA_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$build" --target "${target}_fuzz" -j "${MILTERRA_JOBS:-8}"

mkdir -p "$work/corpus"
cd "$work"
# Absolute paths: the world target works in a folder of its own. Font configuration keeps
# allocations for the process's lifetime; the tests' leak suppressions cover them.
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$build/out/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$work/" \
  "${options[@]}" "$@" "$work/corpus" "$root/tests/fuzz/corpus/$corpus"
