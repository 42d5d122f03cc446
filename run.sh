#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts veskmain on the sample data.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF -DVESK_BENCH=OFF
cmake --build build/release
exe=build/release/apps/veskmain/veskmain
# The sample work lives in sample/KJV, built from public text and made again
# at will. The user's settings, notes and highlights live in the per-user
# folders (tools/user-folders.sh), never in the clone.
sample="$PWD/sample"
bash tools/make-sample.sh build/release "$sample/KJV"
settings="$(bash tools/user-folders.sh "$sample" "$sample/settings")"
exec "$exe" "$settings" "$@"
