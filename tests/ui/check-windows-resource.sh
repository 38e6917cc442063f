#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the Windows resource script with the MinGW resource compiler, as a Windows build
# would, and checks what the compiled resource holds: the version block in UTF-16, under
# Russian and code page 1251, and the two icons.
# usage: check-windows-resource.sh WINDRES RC_FILE ICON_DIR WORK_DIR
set -euo pipefail
windres=$1 rc=$2 icons=$3 work=$4
mkdir -p "$work"
res=$work/tarvel.res

# This machine has no MinGW compiler, so the host's C preprocessor stands in for it.
"$windres" --preprocessor=cpp --include-dir="$icons" -i "$rc" -O res -o "$res"
"$windres" -i "$res" -O coff -o "$work/tarvel-res.o"

fail=0
has_utf16() { # TEXT
    local hex
    hex=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -d ' \n')
    od -An -v -tx1 "$res" | tr -d ' \n' | grep -q "$hex"
}
for text in "Тарвель" "1.0.0.0" "example.org" "041904E3" "ProductName" "ProductVersion" \
    "FileVersion" "CompanyName"; do
    has_utf16 "$text" || { echo "FAIL: the compiled resource lacks UTF-16 \"$text\""; fail=1; }
done
if od -An -v -tx1 "$res" | tr -d ' \n' | grep -q "$(printf 'Тарвель' | od -An -v -tx1 | tr -d ' \n')"; then
    echo "FAIL: the product name is stored as UTF-8 bytes, not converted to UTF-16"
    fail=1
fi

# Decompiled, the resource shows its structure: the product name as Unicode characters, the
# translation entry and the two icon groups.
decompiled=$("$windres" -i "$res" -O rc)
expect() { # PATTERN DESCRIPTION
    grep -qF -- "$1" <<<"$decompiled" || { echo "FAIL: $2"; fail=1; }
}
expect 'VALUE "ProductName", L"\x0422\x0430\x0440\x0432\x0435\x043b\x044c"' 'ProductName is not "Тарвель"'
expect 'VALUE "FileVersion", "1.0.0.0"' 'FileVersion is not "1.0.0.0"'
expect 'VALUE "ProductVersion", "1.0.0.0"' 'ProductVersion is not "1.0.0.0"'
expect 'VALUE "Translation", 0x419, 1251' 'the translation is not Russian, code page 1251'
expect 'FILEVERSION 1, 0, 0, 0' 'the binary file version is not 1.0.0.0'
for name in FileDescription InternalName LegalCopyright LegalTrademarks OriginalFilename Comments; do
    expect "VALUE \"$name\", \"\"" "$name is not empty"
done
expect 'LANGUAGE 25, 1' 'the resources are not marked Russian'
expect '"IDI_ICON1" 14 /* RT_GROUP_ICON */' 'the application icon IDI_ICON1 is missing'
expect '"IDI_ICON2" 14 /* RT_GROUP_ICON */' "the main window's icon IDI_ICON2 is missing"
# Each group lists 32 and 16 pixels at 4 bits, 48, 32 and 16 at 8 bits, 32 and 16 at 32 bits.
sizes=$(grep -o '"\\[0-7]*\\[0-7]*\\[0-7]*\\000", 1, [0-9]*' <<<"$decompiled" | tr -d '"' | tr '\n' ' ' || true)
one='\040\040\020\000, 1, 4 \020\020\020\000, 1, 4 \060\060\000\000, 1, 8 \040\040\000\000, 1, 8 \020\020\000\000, 1, 8 \040\040\000\000, 1, 32 \020\020\000\000, 1, 32 '
[ "$sizes" = "$one$one" ] || { echo "FAIL: the icon groups do not hold the seven images each: $sizes"; fail=1; }

[ "$fail" = 0 ] && echo "the Windows resource compiles and holds the version block and the icons"
exit "$fail"
