#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package: lintian (any error fails; every tag is shown), its contents, and,
# as root, an install with apt-get, the installed programs run from /usr/bin, and a removal
# that leaves nothing of the package behind. The install is skipped, with a message, when not
# run as root or when a package "tarvel" is already installed here: that one is left alone.
# usage: check-package.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")

echo "-- lintian"
status=0
tags=$(lintian --display-info --pedantic --fail-on error "$deb" 2>&1) || status=$?
# As root lintian adds a complaint of its own, without a line break, after its last tag.
sed -e 's/running with root privileges is not recommended!//' -e '/^$/d' <<<"$tags"
[ "$status" = 0 ] || { echo "FAIL: lintian found errors (status $status)"; exit 1; }
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends Recommends

echo "-- contents"
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
fail=0
for want in /usr/bin/tarvel /usr/bin/tarvel-query /usr/bin/tarvel-dict \
    /usr/share/tarvel/spelling.sqlite \
    /usr/share/man/man1/tarvel.1.gz /usr/share/man/man1/tarvel-query.1.gz \
    /usr/share/man/man1/tarvel-dict.1.gz \
    /usr/share/bash-completion/completions/tarvel-query \
    /usr/share/bash-completion/completions/tarvel-dict \
    /usr/share/doc/tarvel/copyright /usr/share/doc/tarvel/changelog.gz \
    /usr/share/applications/org.example.Tarvel.desktop \
    /usr/share/metainfo/org.example.Tarvel.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/org.example.Tarvel.svg \
    /usr/lib/x86_64-linux-gnu/enchant-2/enchant_tarvel.so /etc/enchant/enchant.ordering; do
    printf '%s\n' "${files[@]}" | grep -qxF "$want" || { echo "FAIL: the package lacks $want"; fail=1; }
done
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/tarvel/copyright)
grep -qx 'Files: usr/share/tarvel/spelling.sqlite' <<<"$copyright" ||
    { echo "FAIL: the copyright file says nothing of the dictionary's data"; fail=1; }
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles)" = /etc/enchant/enchant.ordering ] ||
    { echo "FAIL: /etc/enchant/enchant.ordering is not a conffile"; fail=1; }
[ "$fail" = 0 ] || exit 1
echo "${#files[@]} files, the copyright file names the dictionary's data"

echo "-- install, run, remove"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package needs root; run ./test as root to try it"
    exit 0
fi
if dpkg-query -W -f='${Status}' tarvel 2>/dev/null | grep -q 'installed'; then
    echo "SKIP: a package tarvel is already installed on this machine; it is left as it is"
    exit 0
fi

installed() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 ~ /^.i/ { print $2 }' | sort; }
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300)
before=$(installed)
# Whatever happens below, the package and what apt-get brought in with it go again.
remove() {
    local added
    added=$(comm -13 <(echo "$before") <(installed) | grep -vx tarvel || true)
    "${apt[@]}" purge tarvel $added >/dev/null 2>&1
}
trap remove EXIT
log=$("${apt[@]}" install "$deb" 2>&1) || { echo "$log"; echo "FAIL: apt-get install"; exit 1; }

home=$(mktemp -d)
bare=(env -i "HOME=$home" "PATH=/usr/bin:/bin" "LANG=C.UTF-8")
out=$("${bare[@]}" /usr/bin/tarvel-query lookup привет)
[ "$(head -n 1 <<<"$out")" = привет ] ||
    { echo "FAIL: tarvel-query lookup привет printed: $out"; exit 1; }
version=$("${bare[@]}" /usr/bin/tarvel --version)
[ "$(head -n 2 <<<"$version")" = "tarvel 1.0.0.0
Dictionary: /usr/share/tarvel/spelling.sqlite" ] ||
    { echo "FAIL: tarvel --version printed: $version"; exit 1; }
[ "$(man -w tarvel-query)" = /usr/share/man/man1/tarvel-query.1.gz ] ||
    { echo "FAIL: man does not find tarvel-query(1)"; exit 1; }
# The loader answers 124, "completion loaded, try again", when it found one.
"${bare[@]}" bash -c 'source /usr/share/bash-completion/bash_completion
    _completion_loader tarvel-dict; complete -p tarvel-dict' >/dev/null ||
    { echo "FAIL: bash-completion does not find the completion of tarvel-dict"; exit 1; }
# Enchant programs check Russian with the module, by the ordering the package installs.
out=$(printf 'Превет, кто-то!\n' | "${bare[@]}" enchant-2 -a -d ru 2>&1 | sed -n 2,3p)
[[ $(head -n 1 <<<"$out") =~ ^"& Превет "[0-9]+" 0: Привет" && $(sed -n 2p <<<"$out") = "*" ]] ||
    { echo "FAIL: enchant-2 -a printed: $out"; exit 1; }
out=$(printf 'Ктобы знал, что-то превет\n' | "${bare[@]}" enchant-2 -l -d ru 2>&1)
[ "$out" = "$(printf 'Ктобы\nпревет')" ] || { echo "FAIL: enchant-2 -l printed: $out"; exit 1; }
rm -rf "$home"
echo "installed: tarvel-query lookup привет and tarvel --version work from /usr/bin, and Enchant checks Russian with the module"

trap - EXIT
remove
if dpkg -L tarvel >/dev/null 2>&1; then
    echo "FAIL: dpkg still lists files of tarvel"; exit 1
fi
for f in "${files[@]}" /usr/share/tarvel /usr/share/doc/tarvel; do
    [ ! -e "$f" ] || { echo "FAIL: $f is left behind"; fail=1; }
done
[ "$fail" = 0 ] || exit 1
echo "removed: nothing of the package is left under /usr"
