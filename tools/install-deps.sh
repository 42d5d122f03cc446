#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# only those that are missing, so that a second run costs nothing.
# With --bench also the peer library of the side-by-side benchmark
# (bench/peer), which the tests never need.
set -euo pipefail

packages=(
  cmake ninja-build ccache pkg-config g++ clang lld libclang-rt-14-dev
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libzip-dev zlib1g-dev libjpeg62-turbo-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  breeze-icon-theme zip unzip p7zip-full python3 python3-mido python3-dateutil timidity fluid-soundfont-gm unrtf
  libfluidsynth-dev sox musescore3
  diatheke sword-text-kjv sword-dict-strongs-greek sword-dict-strongs-hebrew libsword-utils
  qt6-translations-l10n lilypond-fonts libreoffice-writer-nogui fonts-dejavu-core
  geographiclib-tools
  gmt gmt-gshhg-low
  locales
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(libsword-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A German locale, for the tests that texts do not follow a comma-decimal one.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  $sudo sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
