#!/usr/bin/env bash
# Installs what building and testing the program need on Debian 12.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-serialport-dev qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    libcurl4-openssl-dev python3-aiosmtpd
    hamradio-files libhamlib-utils
)

command -v npm >/dev/null || packages+=(nodejs npm)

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

# The independent ADIF reader the tests check our ADIF files with.
reader="$(dirname "$0")/../tests/adif-reader"
[ -d "$reader/node_modules/adif-parser-ts" ] || npm ci --prefix "$reader" --no-audit --no-fund --loglevel=error
