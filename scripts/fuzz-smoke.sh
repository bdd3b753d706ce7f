#!/bin/sh
# Runs every fuzz target for a fixed time, starting from its committed seed
# corpus (copied, so that the run never changes the committed files).
#   fuzz-smoke.sh <folder of fuzz_* programs> <corpus root> <seconds>
set -eu

bin_dir=$1
corpus_root=$2
seconds=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count=0
for target in "$bin_dir"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    mkdir -p "$work/$name"
    if [ -d "$corpus_root/$name" ]; then
        cp -r "$corpus_root/$name/." "$work/$name/"
    fi
    echo "== fuzzing $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/$name" 2>"$work/$name.log" || {
        tail -n 60 "$work/$name.log"
        echo "fuzz target $name failed" >&2
        exit 1
    }
    grep -E "stat::number_of_executed_units" "$work/$name.log" || true
    count=$((count + 1))
done

[ "$count" -gt 0 ] || { echo "no fuzz targets found in $bin_dir" >&2; exit 1; }
echo "$count passed, 0 failed"
