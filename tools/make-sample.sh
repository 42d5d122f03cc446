#!/usr/bin/env bash
# Builds the sample King James work (component "KJV") into a folder, from the
# public-domain text of the Debian package sword-text-kjv, through the
# project's own import and index generation, with its Strong's numbers as
# links into the Greek and Hebrew word lists (components "GrWorte" and
# "HebWorte"), which are built beside it from Debian's public-domain Strong's
# dictionaries (sword-dict-strongs-greek, sword-dict-strongs-hebrew, exported
# with SWORD's mod2imp), and the pericope file "EvSyn.syn" of
# tools/sample_synopsis; beside them the sample song book
# (component "WT_Lieder", with its notes edition "WTlNoten", a MusicXML score
# and a MIDI file per song) from tools/sample_songbook/lieder.txt, and the sample
# learning check "KJV_Bibelkunde.lzk", and the sample map module (component
# "Kelvo_0802" with its map database "Kelvo_0802.sdb") from Debian's GSHHG data.
# Usage: make-sample.sh <build dir> <sample dir>. Does nothing when the
# sample is complete already.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: make-sample.sh <build dir> <sample dir>}"
sample="${2:?usage: make-sample.sh <build dir> <sample dir>}"
mkdir -p "$sample"
sample="$(cd "$sample" && pwd)"
case "$build" in /*) ;; *) build="$root/$build" ;; esac

# Whether the work <component> is complete and newer than what it is made from.
work_complete() {
  local ext
  for ext in evt bax baw inh; do
    [ -s "$sample/$1.$ext" ] || return 1
  done
  [ -z "$(find "$root/tools/make_sample" "$root/core/data/work_descriptors.json" "${@:2}" \
    -newer "$sample/$1.evt" -print -quit)" ]
}

# Stops the run when the tool $1 is missing; $2 says what is needed.
need_tool() {
  command -v "$1" >/dev/null 2>&1 && return
  echo "make-sample: $2" >&2
  exit 1
}

songbook_sources=("$root/tools/songbook_to_import.py" "$root/tools/sample_songbook" "$root/textmodules")
build_songbook() {
  local work
  work="$(mktemp -d)"
  python3 "$root/tools/songbook_to_import.py" "$root/tools/sample_songbook/lieder.txt" \
    "$work/lieder_import.txt" "$work/scores"
  "$gen" "$work/lieder_import.txt" WT_Lieder "$sample"
  "$gen" "$work/lieder_import.txt" WTlNoten "$sample"
  cp "$work"/scores/*.xml "$work"/scores/*.mid "$sample/"
  rm -rf "$work"
}

# The generator is a target of the main build.
gen="$build/tools/make_sample/vesk_make_sample"

if work_complete WT_Lieder "${songbook_sources[@]}" && work_complete WTlNoten "${songbook_sources[@]}"; then
  echo "make-sample: $sample/WT_Lieder is complete."
else
  cmake --build "$build" --target vesk_make_sample >/dev/null
  build_songbook
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The word lists: one entry per Strong's number.
build_word_list() {
  local module="$1" component="$2"
  if work_complete "$component" "$root/tools/strongs_to_import.py"; then
    echo "make-sample: $sample/$component is complete."
    return
  fi
  need_tool mod2imp "mod2imp (libsword-utils) with $module is needed to export the dictionary."
  cmake --build "$build" --target vesk_make_sample >/dev/null
  mod2imp "$module" > "$work/$component.imp"
  python3 "$root/tools/strongs_to_import.py" "$work/$component.imp" "$component" \
    "$work/${component}_import.txt"
  "$gen" "$work/${component}_import.txt" "$component" "$sample"
}
build_word_list StrongsGreek GrWorte
build_word_list StrongsHebrew HebWorte
# The pericope file of the Gospel synopsis (three gospels and John side by
# side), beside the works, so the synopsis can be tried on the sample.
cp "$root/tools/sample_synopsis/EvSyn.syn" "$sample/EvSyn.syn"
# The sample learning check lies beside the work whose text it asks about,
# where a link of that work finds it.
cp "$root/tools/sample_learning_check/KJV_Bibelkunde.lzk" "$sample/"

# The sample map module: the shorelines (lakes are level 2) and rivers of
# the Bible lands from Debian's GSHHG data (gmt with gmt-gshhg-low), the
# places of tools/sample_map/places.txt and its map datasets, written into
# "Kelvo_0802.sdb" by the project's own spatial database.
map_sources=("$root/tools/sample_map" "$root/tools/make_sample_map" "$root/maps/front" "$root/maps/sdb")
if [ -s "$sample/Kelvo_0802.sdb" ] && [ -s "$sample/Orte.txt" ] \
  && [ -z "$(find "${map_sources[@]}" -newer "$sample/Kelvo_0802.sdb" -print -quit)" ]; then
  echo "make-sample: $sample/Kelvo_0802.sdb is complete."
else
  need_tool gmt "gmt (with gmt-gshhg-low) is needed to export the shorelines."
  cmake --build "$build" --target vesk_make_sample_map >/dev/null
  # gmt keeps its history in the folder it runs in.
  (cd "$work" && gmt coast -R30/40/28/36 -Dl -M -W > shore.txt && gmt coast -R30/40/28/36 -Dl -M -Ia > rivers.txt)
  "$build/maps/vesk_make_sample_map" "$work/shore.txt" "$work/rivers.txt" \
    "$root/tools/sample_map/places.txt" "$root/tools/sample_map" "$sample"
fi
# The map module's own text work, through which the program finds the map
# database beside it.
if work_complete Kelvo_0802 "$root/tools/sample_map/Kelvo_0802_import.txt"; then
  echo "make-sample: $sample/Kelvo_0802 is complete."
else
  cmake --build "$build" --target vesk_make_sample >/dev/null
  "$gen" "$root/tools/sample_map/Kelvo_0802_import.txt" Kelvo_0802 "$sample"
fi

if work_complete KJV "$root/tools/kjv_to_import.py"; then
  echo "make-sample: $sample/KJV is complete."
  exit 0
fi

need_tool diatheke "diatheke (with sword-text-kjv) is needed to export the text."

cmake --build "$build" --target vesk_make_sample >/dev/null

# With headings (-o h) the export shows each psalm title once, before the
# first verse of its psalm; with Strong's numbers (-o n) each number follows
# its word as "<G3056>".
diatheke -b engKJV2006eb -f plain -o hn -k "Gen 1:1-Rev 22:21" > "$work/kjv.txt"
python3 "$root/tools/kjv_to_import.py" "$work/kjv.txt" "$work/kjv_import.txt"
"$gen" "$work/kjv_import.txt" KJV "$sample"
