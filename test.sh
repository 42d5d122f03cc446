#!/usr/bin/env bash
# Installs what is needed, builds the test configuration with AddressSanitizer
# and UndefinedBehaviorSanitizer (clang, so that the fuzz targets build too)
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)
bash tools/install-deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Share the cache between clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# The test programs use precompiled headers; the cache takes their objects
# only with these relaxed checks.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_UNITY=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build/test
# The sample King James work, made by our own import and generation under the
# sanitizers, is opened by the tests that need a full Bible.
bash tools/make-sample.sh build/test build/sample
export VESK_SAMPLE_DIR="$PWD/build/sample"
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
echo "test.sh took $(( $(date +%s) - start )) s"
