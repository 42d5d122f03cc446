#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts veskmain on the sample data.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=OFF
cmake --build build/release
exe=build/release/apps/veskmain/veskmain
if [ ! -x "$exe" ]; then
  echo "veskmain is not built yet: the libraries are built, the main program is still to come."
  exit 0
fi
if [ -f tools/make-sample.sh ]; then
  bash tools/make-sample.sh build/release sample
fi
exec "$exe" "$@"
