#!/usr/bin/env bash
# Builds the conversion fuzzer with clang's libFuzzer and runs it for a bounded
# time on the checked-in seeds. A failing input is printed as hex for a test row.
# usage: run_fuzz.sh SOURCE_DIR WORK_DIR SECONDS
set -euo pipefail
source=$1 work=$2 seconds=$3
mkdir -p "$work"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$source/src/rules" -I"$source/tests/support" -I"$source/tests/rules" \
    "$source/src/rules/integertext.cpp" "$source/tests/fuzz/fuzz_integertext.cpp" \
    -o "$work/fuzz_integertext"

corpus=$work/corpus
rm -rf "$corpus" "$work/artifacts"
mkdir -p "$corpus" "$work/artifacts"
status=0
"$work/fuzz_integertext" -max_total_time="$seconds" -max_len=300 -timeout=10 \
    -dict="$source/tests/fuzz/integertext.dict" -artifact_prefix="$work/artifacts/" \
    -print_final_stats=1 "$corpus" "$source/tests/fuzz/seeds" || status=$?
for artifact in "$work"/artifacts/*; do
    [ -e "$artifact" ] || continue
    echo "failing input $(basename "$artifact"): $(od -An -tx1 -v "$artifact" | tr -d ' \n')"
done
exit $status
