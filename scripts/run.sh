#!/usr/bin/env bash
# Installs what building and running need, builds the program and starts it (it needs a display).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZVK_BUILD_TESTS=OFF -DZVK_BUILD_BENCH=OFF
cmake --build build-release
exec build-release/bin/kalmorinde-zvk
