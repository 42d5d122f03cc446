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
# A sample older than what it is made from is made again.
if [ "$complete" = yes ] && [ -n "$(find "$root/tools/make_sample" "$root/tools/kjv_to_import.py" \
    "$root/core/data/work_descriptors.json" -newer "$sample/KJV.evt" -print -quit)" ]; then
  complete=no
fi
if [ "$complete" = yes ]; then
  echo "make-sample: $sample/KJV is complete."
  exit 0
fi

if ! command -v diatheke >/dev/null 2>&1; then
  echo "make-sample: diatheke (with sword-text-kjv) is needed to export the text." >&2
  exit 1
fi

# The generator is a target of the main build.
cmake --build "$build" --target vesk_make_sample >/dev/null
gen="$build/tools/make_sample/vesk_make_sample"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# With headings (-o h) the export shows each psalm title once, before the
# first verse of its psalm.
diatheke -b engKJV2006eb -f plain -o h -k "Gen 1:1-Rev 22:21" > "$work/kjv.txt"
python3 "$root/tools/kjv_to_import.py" "$work/kjv.txt" "$work/kjv_import.txt"
"$gen" "$work/kjv_import.txt" KJV "$sample"
