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
for palette in light dark; do
  for lang in ru_RU.UTF-8 C; do
    name="$out/window-$palette-${lang%%.*}.png"
    LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 640x340x24" \
      bash -c '"$1" "$2" & pid=$!; sleep 2; import -window root "$3"; kill $pid' \
      _ "$build/bin/tarvel-screenshot-window" "$palette" "$name"
    echo "$name"
  done
done
# The suggestions of a found form beside the window (the list moves to "пишущий"), and of a miss.
for palette in light dark; do
  for lang in ru_RU.UTF-8 C; do
    for word in пишущего сабака; do
      name="$out/popup-$palette-${lang%%.*}-$word.png"
      LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 720x340x24" \
        bash -c '"$1" "$2" "$3" --popup & pid=$!; sleep 3; import -window root "$4"; kill $pid' \
        _ "$build/bin/tarvel-screenshot-window" "$palette" "$word" "$name"
      echo "$name"
    done
  done
done
# The chosen line of the suggestions, and the empty box typing Latin.
for palette in light dark; do
  for lang in ru_RU.UTF-8 C; do
    name="$out/chosen-$palette-${lang%%.*}.png"
    LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 720x340x24" \
      bash -c '"$1" "$2" сабака --chosen & pid=$!; sleep 3; import -window root "$3"; kill $pid' \
      _ "$build/bin/tarvel-screenshot-window" "$palette" "$name"
    echo "$name"
    name="$out/latin-$palette-${lang%%.*}.png"
    LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 640x340x24" \
      bash -c '"$1" "$2" --latin & pid=$!; sleep 2; import -window root "$3"; kill $pid' \
      _ "$build/bin/tarvel-screenshot-window" "$palette" "$name"
    echo "$name"
  done
done
for lang in ru_RU.UTF-8 C; do
  name="$out/missing-dictionary-${lang%%.*}.png"
  LANG=$lang LC_ALL=$lang QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 640x340x24" \
    bash -c '"$1" light --missing & pid=$!; sleep 2; import -window root "$2"; kill $pid' \
    _ "$build/bin/tarvel-screenshot-window" "$name"
  echo "$name"
done
