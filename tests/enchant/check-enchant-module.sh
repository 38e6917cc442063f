#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Enchant module as programs load it. Enchant reads its modules from one folder only, so
# a private mount namespace puts a folder with the system's modules and this one over it;
# ENCHANT_CONFIG_DIR gives the ordering, XDG_DATA_DIRS the dictionary.
# usage: check-enchant-module.sh MODULE HOST DICTIONARY_DATA_DIR
#        (run as root, or it skips with status 77)
set -euo pipefail
module=$1 host=$2 data=$3
if [ ! -f "$data/tarvel/spelling.sqlite" ]; then
    echo "SKIP: the build made no default dictionary"
    exit 77
fi
if [ -z "${TARVEL_IN_NAMESPACE:-}" ]; then
    if ! unshare -m true 2>/dev/null; then
        echo "SKIP: no private mount namespace here (needs root)"
        exit 77
    fi
    exec env TARVEL_IN_NAMESPACE=1 unshare -m --propagation private "$0" "$@"
fi
moddir=$(pkg-config --variable=libdir enchant-2)/enchant-2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/modules" "$work/config" "$work/empty/tarvel" "$work/damaged/tarvel"
cp "$moddir"/*.so "$work/modules/" 2>/dev/null || true
cp "$module" "$work/modules/"
# The dictionary beside a program is looked for too: the host runs from a folder without one.
mkdir "$work/bin"
cp "$host" "$work/bin/"
host=$work/bin/$(basename "$host")
mount --bind "$work/modules" "$moddir"
printf 'ru:tarvel,hunspell,nuspell,aspell\nru_RU:tarvel,hunspell,nuspell,aspell\n' \
    >"$work/config/enchant.ordering"
head -c 4096 /dev/urandom >"$work/damaged/tarvel/spelling.sqlite"
export ENCHANT_CONFIG_DIR=$work/config HOME=$work XDG_CONFIG_HOME=$work/config-home

fail=0
expect() { # what, got, wanted
    if [ "$2" != "$3" ]; then
        echo "FAIL: $1"
        echo "  got:    $(printf '%s' "$2" | head -c 2000)"
        echo "  wanted: $3"
        fail=1
    fi
}
run_host() { XDG_DATA_DIRS=$1 TAG=$2 "$host" "${@:3}" 2>&1 || true; }

# Check and suggest through three brokers, two of them alive at once.
got=$(run_host "$data" ru привет кто-то ктобы москва)
want="first: tarvel
привет: ok
кто-то: ok
ктобы: кто бы, чтобы, катобы, кобы, крабы
москва: Москва"
expect "check and suggest, first broker" "$(sed -n 1,5p <<<"$got")" "$want"
expect "the second broker answers the same" "$(sed -n 7,10p <<<"$got")" "$(sed -n 2,5p <<<"$want")"
expect "a broker made after the first two went" "$(sed -n 11,15p <<<"$got" | sed 's/^third/first/')" "$want"
expect "ru_RU too" "$(run_host "$data" ru_RU привет | head -1)" "first: tarvel"

# Without a dictionary, or with a damaged one, the next provider answers.
expect "missing dictionary" "$(run_host "$work/empty" ru привет | head -1)" "first: hunspell"
expect "damaged dictionary" "$(run_host "$work/damaged" ru привет | head -1)" "first: hunspell"

# A damaged headword index is built anew from the volumes: the answers stay as they were. A
# damaged form index would leave every inflected word unknown: the next provider answers.
mkdir -p "$work/index/tarvel"
cp "$data/tarvel/spelling.sqlite" "$work/index/tarvel/"
sqlite3 "$work/index/tarvel/spelling.sqlite" "UPDATE headword_index SET data = x'54464931'"
expect "damaged headword index" "$(run_host "$work/index" ru привет ктобы | sed -n 1,3p)" "first: tarvel
привет: ok
ктобы: кто бы, чтобы, катобы, кобы, крабы"
sqlite3 "$work/index/tarvel/spelling.sqlite" "UPDATE form_index SET data = x'54464931'"
expect "damaged form index" "$(run_host "$work/index" ru привет | head -1)" "first: hunspell"

# The ispell pipe that Emacs speaks, and the list of misspelt words.
got=$(printf 'Превет, кто-то, ударе\xcc\x81ние!\n' | XDG_DATA_DIRS=$data enchant-2 -a -d ru 2>&1 | tail -n +2)
expect "enchant-2 -a" "$(head -1 <<<"$got" | cut -d, -f1 | sed 's/ [0-9]* 0:/ N 0:/')" "& Превет N 0: Привет"
expect "enchant-2 -a, a hyphenated word and a stress mark" "$(sed -n 2,3p <<<"$got")" "*
*"
got=$(printf 'Ктобы знал, что-то превет\n' | XDG_DATA_DIRS=$data enchant-2 -l -d ru 2>&1)
expect "enchant-2 -l" "$got" "Ктобы
превет"
expect "enchant-lsmod-2" "$(XDG_DATA_DIRS=$data enchant-lsmod-2 -lang ru 2>&1)" "ru (tarvel)"
[ "$fail" = 0 ] || exit 1
echo "the Enchant module checks and suggests through every broker; a missing or damaged dictionary falls back"
