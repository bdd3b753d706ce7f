#!/bin/sh
# Runs every fuzz target for a fixed time, starting from its committed seed
# corpus (copied, so that the run never changes the committed files). The targets
# run side by side, as many at once as there are cores (at most four, since each
# may take up to 2 GB).
#   fuzz-smoke.sh <folder of fuzz_* programs> <corpus root> <seconds>
set -eu

if [ "${1:-}" = "--one" ]; then
    # One target: fuzz-smoke.sh --one <program> <corpus root> <seconds> <work folder>
    target=$2
    corpus_root=$3
    seconds=$4
    work=$5
    name=$(basename "$target")
    name=${name#fuzz_}
    mkdir -p "$work/$name"
    if [ -d "$corpus_root/$name" ]; then
        cp -r "$corpus_root/$name/." "$work/$name/"
    fi
    echo "== fuzzing $name for ${seconds}s"
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$work/$name-" "$work/$name" 2>"$work/$name.log"; then
        grep -E "stat::number_of_executed_units" "$work/$name.log" | sed "s/^/$name: /" || true
        exit 0
    fi
    tail -n 60 "$work/$name.log"
    echo "fuzz target $name failed" >&2
    touch "$work/$name.failed"
    exit 1
fi

bin_dir=$1
corpus_root=$2
seconds=$3

jobs=$(nproc)
[ "$jobs" -le 4 ] || jobs=4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for target in "$bin_dir"/fuzz_*; do
    [ -x "$target" ] && echo "$target"
done > "$work/targets" || true
count=$(wc -l < "$work/targets")
[ "$count" -gt 0 ] || { echo "no fuzz targets found in $bin_dir" >&2; exit 1; }

xargs -P "$jobs" -I '{}' sh "$0" --one '{}' "$corpus_root" "$seconds" "$work" < "$work/targets" || true
failed=$(find "$work" -maxdepth 1 -name '*.failed' | wc -l)
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
