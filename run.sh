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
# The sample work lives in sample/KJV; the settings folder sample/settings
# names it as the program's only component.
sample="$PWD/sample"
bash tools/make-sample.sh build/release "$sample/KJV"
settings="$sample/settings"
mkdir -p "$settings"
if [ ! -f "$settings/vesk.ini" ]; then
  printf '[Pfade]\nDataVerz=%s\n\n[Komponenten32]\nKJV=%%\n' "$sample" > "$settings/vesk.ini"
fi
exec "$exe" "$settings" "$@"
