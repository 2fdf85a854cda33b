#!/usr/bin/env bash
# Copies the pictures the program uses out of the installed Adwaita icon theme
# (Debian's adwaita-icon-theme, full-colour "legacy" set) into resources/icons,
# where they are built into the program. Run it again after changing the list
# in resources/icons/names.txt; the build itself never reads the system theme.
set -euo pipefail
cd "$(dirname "$0")/.."
THEME=/usr/share/icons/Adwaita
OUT=resources/icons/adwaita
[ -d "$THEME/48x48/legacy" ] || { echo "adwaita-icon-theme is not installed" >&2; exit 1; }
rm -rf "$OUT"
while read -r name; do
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  # not every picture is drawn at every size: Qt scales the nearest one
  found=0
  for size in 16 24 32 48; do
    src=$(find "$THEME/${size}x${size}" -name "$name.png" | head -1)
    [ -n "$src" ] || continue
    mkdir -p "$OUT/$size"
    cp "$src" "$OUT/$size/$name.png"
    found=$((found + 1))
  done
  [ -f "$OUT/48/$name.png" ] || { echo "missing: $name at 48 px" >&2; exit 1; }
done < resources/icons/names.txt
cp /usr/share/doc/adwaita-icon-theme/copyright resources/icons/COPYING.adwaita
echo "$(find "$OUT" -name '*.png' | wc -l) pictures in $OUT"
