#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need.
# Does nothing when every package is already installed.
set -eu

PACKAGES="
build-essential cmake pkg-config ninja-build clang libclang-rt-14-dev ccache
juce-modules-source
libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
libxcursor-dev libxext-dev libxcomposite-dev libxtst-dev libcurl4-openssl-dev libgl-dev
zlib1g-dev libpng-dev libjpeg62-turbo-dev libtiff-dev libexif-dev
libgtest-dev googletest
xvfb xauth xdotool x11-utils x11-apps
fonts-font-awesome fonts-dejavu-core
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages:$missing" >&2
    echo "Run as root (or: sudo apt-get install$missing)" >&2
    exit 1
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends $missing
