#!/usr/bin/env bash
# Renders the icon drawn in ui/qt/icons/drovane.svg into the PNG sizes that
# the desktop's icon theme (hicolor) looks for and into the window's own
# icon. Run it after changing the drawing; the PNGs are kept in the
# repository so that building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")/../ui/qt/icons"

for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" drovane.svg -o "hicolor/${size}x${size}/drovane.png"
done
cp hicolor/128x128/drovane.png drovane.png
