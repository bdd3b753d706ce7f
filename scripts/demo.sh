#!/bin/sh
# Renders the bundled sample photo through the batch mode.
#   demo.sh <build folder>
set -eu
build=$1
echo "Built: $build/bin/Zarnello Pro"
echo "The demo is not available yet: the batch mode (-r) is still being built."
