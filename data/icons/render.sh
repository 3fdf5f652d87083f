#!/bin/sh
# Renders the window icon's PNGs from the SVG, at the sizes desktops ask
# for. The PNGs are committed, so that the program draws its icon with no
# SVG plugin; run this again (it needs rsvg-convert, from librsvg2-bin)
# whenever the SVG changes.
set -eu
cd "$(dirname "$0")"
id=io.github.tavron.Tavron
for n in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$n" -h "$n" -o "$id-$n.png" "../$id.svg"
done
