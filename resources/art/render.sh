#!/bin/bash
# SPDX-License-Identifier: MIT
# Renders the drawings in this folder into the PNG files the build uses. Run it by hand
# after changing a drawing and commit the results (ImageMagick; not needed to build).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Bitmap 1100: two colours, at its own size and twice that for high-density screens.
convert -background white "$here/picture_1100.svg" -threshold 50% -type bilevel \
    "$out/picture_1100.png"
convert -background white -density 192 "$here/picture_1100.svg" -resize 348x224! \
    -threshold 50% -type bilevel "$out/picture_1100@2x.png"

# VXICON: 32 x 32 in the 16 colours of the classic palette, no dithering.
convert xc:'#000000' xc:'#800000' xc:'#008000' xc:'#808000' xc:'#000080' xc:'#800080' \
    xc:'#008080' xc:'#c0c0c0' xc:'#808080' xc:'#ff0000' xc:'#00ff00' xc:'#ffff00' \
    xc:'#0000ff' xc:'#ff00ff' xc:'#00ffff' xc:'#ffffff' +append "$tmp/palette.png"
convert -background none "$here/vxicon.svg" "$tmp/icon.png"
convert "$tmp/icon.png" -background black -alpha remove -dither None -remap "$tmp/palette.png" \
    \( "$tmp/icon.png" -alpha extract -threshold 50% \) -alpha off -compose CopyOpacity \
    -composite "$out/vxicon_32.png"

# The desktop's icon theme sizes, drawn from the same source at full colour depth.
for size in 16 22 32 48 64 128 256; do
    mkdir -p "$out/icons/${size}x${size}"
    convert -background none -density $((size * 3)) "$here/vxicon.svg" \
        -resize ${size}x${size} -depth 8 "$out/icons/${size}x${size}/verbalix.png"
done
