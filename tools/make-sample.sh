#!/usr/bin/env bash
# Builds the sample King James work (component "KJV") into a folder, from the
# public-domain text of the Debian package sword-text-kjv, through the
# project's own import and index generation.
# Usage: make-sample.sh <build dir> <sample dir>. Does nothing when the
# sample is complete already.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: make-sample.sh <build dir> <sample dir>}"
sample="${2:?usage: make-sample.sh <build dir> <sample dir>}"
mkdir -p "$sample"
sample="$(cd "$sample" && pwd)"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

complete=yes
for ext in evt bax baw inh; do
  [ -s "$sample/KJV.$ext" ] || complete=no
done
if [ "$complete" = yes ]; then
  echo "make-sample: $sample/KJV is complete."
  exit 0
fi

if ! command -v diatheke >/dev/null 2>&1; then
  echo "make-sample: diatheke (with sword-text-kjv) is needed to export the text." >&2
  exit 1
fi

# The generator: a target of the main build when the top level includes
# tools/make_sample, otherwise a small build of its own.
gen=""
if [ -f "$build/build.ninja" ] && cmake --build "$build" --target vesk_make_sample >/dev/null 2>&1; then
  gen="$(find "$build" -name vesk_make_sample -type f -perm -u+x | head -n 1)"
fi
if [ -z "$gen" ]; then
  own="$build/make_sample_own"
  cmake -S "$root/tools/make_sample" -B "$own" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$own" --target vesk_make_sample >/dev/null
  gen="$own/vesk_make_sample"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
diatheke -b engKJV2006eb -f plain -k "Gen 1:1-Rev 22:21" > "$work/kjv.txt"
python3 "$root/tools/kjv_to_import.py" "$work/kjv.txt" "$work/kjv_import.txt"
"$gen" "$work/kjv_import.txt" KJV "$sample"
