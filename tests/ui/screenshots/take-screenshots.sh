#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the main window under Xvfb: light and dark palettes, Russian and English
# locales, each with a word typed and the search box's context menu open; the suggestions beside
# the window for a found form and for a miss, and with a line chosen; the empty box typing
# Latin; and the error box of a missing dictionary in both locales.
#
#   take-screenshots.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"

# shot NAME LANG SCREEN_WIDTH SECONDS ARGS...: the screen, SECONDS after the window started with
# ARGS under LANG, into OUT/NAME.png.
shot() {
  local name="$out/$1.png" lang=$2 width=$3 seconds=$4
  shift 4
  LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 ${width}x340x24" \
    bash -c '"$1" "${@:4}" & pid=$!; sleep "$2"; import -window root "$3"; kill $pid' \
    _ "$build/bin/tarvel-screenshot-window" "$seconds" "$name" "$@"
  echo "$name"
}

for palette in light dark; do
  for lang in ru_RU.UTF-8 C; do
    shot "window-$palette-${lang%%.*}" "$lang" 640 2 "$palette"
    # The suggestions of a found form beside the window (the list moves to "пишущий"), and of
    # a miss, also with its first line chosen.
    for word in пишущего сабака; do
      shot "popup-$palette-${lang%%.*}-$word" "$lang" 720 3 "$palette" "$word" --popup
    done
    shot "chosen-$palette-${lang%%.*}" "$lang" 720 3 "$palette" сабака --chosen
    # The empty box typing Latin.
    shot "latin-$palette-${lang%%.*}" "$lang" 640 2 "$palette" --latin
  done
done
for lang in ru_RU.UTF-8 C; do
  shot "missing-dictionary-${lang%%.*}" "$lang" 640 2 light --missing
done
