#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs all tests.
# With --sanitize the build uses AddressSanitizer and UBSan, in its own folder,
# and clang++: the plain build is g++, so every change is built by both.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
    build=build-asan
    # Line tables are all a sanitizer report needs, and benchmarks mean
    # nothing under a sanitizer: the build is a sixth shorter without them.
    flags=(-DCMAKE_CXX_COMPILER=clang++
           -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
           -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DZVK_BUILD_BENCH=OFF)
    # A folder configured by another compiler cannot be switched in place.
    grep -qs '^CMAKE_CXX_COMPILER:.*clang++' "$build/CMakeCache.txt" || rm -rf "$build"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

scripts/install-deps.sh --tests
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${flags[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
