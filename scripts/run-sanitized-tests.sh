#!/bin/sh
# Runs the sanitized unit-test runners, each split by GoogleTest's sharding into as
# many processes as there are cores, side by side. Each shard's output is printed
# when its runner ends; the script fails when any shard failed.
#   run-sanitized-tests.sh <folder of the runners> <shards> <runner>...
set -eu

folder=$1
shards=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for runner in "$@"; do
    index=0
    while [ "$index" -lt "$shards" ]; do
        (
            cd "$folder"
            status=0
            env -u DISPLAY ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
                GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$index" \
                ./"$runner" --gtest_brief=1 > "$work/$runner.$index.log" 2>&1 || status=$?
            echo "$status" > "$work/$runner.$index.status"
        ) &
        index=$((index + 1))
    done
    wait
    index=0
    while [ "$index" -lt "$shards" ]; do
        cat "$work/$runner.$index.log"
        [ "$(cat "$work/$runner.$index.status")" -eq 0 ] || {
            echo "$runner shard $index of $shards failed" >&2
            failed=1
        }
        index=$((index + 1))
    done
done
exit "$failed"
