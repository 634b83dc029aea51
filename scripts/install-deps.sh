#!/usr/bin/env bash
# Installs the Debian 12 packages the program needs.
#   scripts/install-deps.sh          what building and running the program need (scripts/run.sh)
#   scripts/install-deps.sh --tests  that, plus what the tests and benchmarks need (scripts/test.sh)
set -euo pipefail

# Building and running the program: compilers, libraries the program links,
# programs it starts, what `cpack -G DEB` uses. A new library of the program
# goes here.
build_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev qt6-serialport-dev qt6-translations-l10n
    libcurl4-openssl-dev qtkeychain-qt6-dev ca-certificates
    libqt6sql6-psql
    libhamlib-utils
    hamradio-files
    file
)

# Tests, benchmarks and the developers' tools only. A package only a test
# uses goes here, so that the start command does not need it.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    ccache
    python3-aiosmtpd openssl
    postgresql
    clang libclang-rt-14-dev
    desktop-file-utils
    # the keyer's cwdaemon output is tested against the real daemon
    cwdaemon
)

packages=("${build_packages[@]}")
tests=no
if [ "${1:-}" = "--tests" ]; then
    tests=yes
    packages+=("${test_packages[@]}")
    command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -q
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$tests" = yes ]; then
    # The independent ADIF reader the tests check our ADIF files with.
    reader="$(dirname "$0")/../tests/adif-reader"
    [ -d "$reader/node_modules/adif-parser-ts" ] || npm ci --prefix "$reader" --no-audit --no-fund --loglevel=error
fi
