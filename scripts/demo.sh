#!/bin/sh
# Renders the bundled sample photo through the batch mode into out/.
#   demo.sh <build folder>
set -eu
build=$1
program="$build/bin/Zarnello Pro"
sample="resources/samples/coffee.png"
result="out/coffee-puzzle.png"

mkdir -p out
# The batch mode never overwrites: it numbers a new name when the result exists.
rm -f "$result"
env -u DISPLAY "$program" -r "$sample,$result"
echo "Rendered $sample into: $(pwd)/$result"
