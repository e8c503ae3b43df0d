#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with, only those missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libqt6svg6
  libgif-dev libjpeg-dev libuemf-dev zlib1g-dev
  # DXF import (dime, BSD licence); ezdxf writes the DXF files of its tests (make-dxf.py).
  # Not matplotlib: its fonts change the font lists the editor's style tests pick from.
  libdime-dev python3-ezdxf
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  imagemagick xvfb xauth
  # make docs and the test that every public declaration is documented
  doxygen
  # make fuzz: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # other EMF and WMF renderers the metafile tests compare with; libwmf needs the URW fonts
  emf2svg libwmf-bin librsvg2-bin fonts-urw-base35
  # the browser tests of the exported web page and bench/html-page
  chromium
  # those tests, the viewer's client example and the plan generator of the benchmarks
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
