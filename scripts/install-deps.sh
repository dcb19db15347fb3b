#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, run and test the program.
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config make git
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5opengl5-dev
  qt5-image-formats-plugins libqt5svg5 qttools5-dev-tools
  libexiv2-dev exiv2
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libx264-dev
  ffmpeg
  fonts-roboto-unhinted fonts-liberation fonts-dejavu-core
  fonts-noto-cjk fonts-thai-tlwg libthai0
  xvfb xauth x11-utils imagemagick poppler-utils
  xdg-utils xdotool
  clang libclang-rt-14-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
