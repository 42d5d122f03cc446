#!/usr/bin/env bash
# Prepares the per-user folders that run.sh starts veskmain with: the
# settings in $XDG_CONFIG_HOME/tavro, the notes, highlights, passage lists
# and documents in $XDG_DATA_HOME/tavro. Both lie outside the clone, where
# "git clean" never reaches them. The settings folder that earlier versions
# of run.sh kept inside the clone is copied over once (the old one stays).
# Usage: user-folders.sh <sample dir> [<earlier settings folder>]
# Prints the settings folder.
set -euo pipefail
sample="${1:?usage: user-folders.sh <sample dir> [<earlier settings folder>]}"
old="${2:-}"
config="${XDG_CONFIG_HOME:-$HOME/.config}/tavro"
data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
own="$data/eigen"
mkdir -p "$config" "$own"

if [ ! -f "$config/vesk.ini" ] && [ -n "$old" ] && [ -f "$old/vesk.ini" ]; then
  if [ -d "$old/eigen" ]; then
    cp -a "$old/eigen/." "$own/"
  fi
  for f in "$old"/* "$old"/.[!.]*; do
    [ -e "$f" ] || continue
    [ "$(basename "$f")" = eigen ] && continue
    cp -a "$f" "$config/"
  done
  # The settings name their folders by full path: the user's own folder
  # first, then everything else that lay in the old settings folder.
  ini="$(cat "$config/vesk.ini"; printf x)"
  ini="${ini%x}"
  ini="${ini//"$old/eigen"/"$own"}"
  ini="${ini//"$old"/"$config"}"
  printf '%s' "$ini" > "$config/vesk.ini.neu"
  mv "$config/vesk.ini.neu" "$config/vesk.ini"
fi

if [ ! -f "$config/vesk.ini" ]; then
  # The main window comes back where the user left it.
  printf '[Pfade]\nDataVerz=%s\nAnmerkungen=%s\nVerzNotizen=%s\nVerzStellenlisten=%s\nVerzTextv=%s\n\n[Verschiedenes]\nLageSpeichern=1\n\n[Komponenten32]\nKJV=%%\n' \
    "$sample" "$own" "$own" "$own/Favoriten" "$own" > "$config/vesk.ini.neu"
  mv "$config/vesk.ini.neu" "$config/vesk.ini"
fi
printf '%s\n' "$config"
