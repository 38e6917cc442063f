#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the copyright file (Debian's machine-readable format) of the installed tree: the
# program's own part, then, when a dictionary is installed, a paragraph for its data read from
# the dictionary's own `about` table (its licence, its changes and the notice of its data), so
# that the file always speaks of the data that is shipped.
# usage: copyright.sh HEADER LICENCE OUT [DICTIONARY INSTALLED-PATH]
set -euo pipefail
header=$1 licence=$2 out=$3 dictionary=${4:-} installed=${5:-}

# A text as the continuation lines of a field: long lines folded at blanks, each line
# indented, empty lines as " .".
field_lines() {
    fold -s -w 76 | sed -e 's/[[:space:]]*$//' -e 's/^$/./' -e 's/^/ /'
}

about() { # KEY
    sqlite3 -readonly -batch -noheader -list "$dictionary" \
        "SELECT value FROM about WHERE key = '$1'"
}

{
    cat "$header"
    if [ -n "$dictionary" ]; then
        notice=$(about notice)
        changes=$(about changes)
        source=$(about source)
        version=$(about version)
        # The licence of the file as a whole, under Debian's short name where it has one.
        case $(about licence) in
        GPL-3.0-only) data_licence=GPL-3 ;;
        CC-BY-SA-3.0) data_licence=CC-BY-SA-3.0 ;;
        *) data_licence=dictionary-data ;;
        esac
        if [ -z "$notice" ]; then
            echo "copyright.sh: $dictionary has no notice in its about table" >&2
            exit 1
        fi
        # The copyright lines of the notice, for the paragraph's Copyright field.
        holders=$(printf '%s\n' "$notice" | sed -n -e 's/^\(Copyright\|©\)[: ]*//p')
        echo
        echo "Files: $installed"
        if [ -n "$holders" ]; then
            printf 'Copyright: %s\n' "$(printf '%s\n' "$holders" | head -n 1)"
            printf '%s\n' "$holders" | tail -n +2 | field_lines
        else
            echo "Copyright: the holders named in the notice below"
        fi
        echo "License: $data_licence"
        printf 'Comment: The default dictionary, made from %s%s.\n' "$source" \
            "${version:+ (version $version)}"
        printf '%s\n' "$changes" | field_lines
        echo
        echo "License: $data_licence"
        {
            printf '%s\n' "$notice"
            if [ "$data_licence" = GPL-3 ]; then
                echo
                echo 'On Debian systems, the complete text of the GNU General Public License' \
                    'version 3 can be found in "/usr/share/common-licenses/GPL-3".'
            fi
        } | field_lines
    fi
    cat "$licence"
} >"$out.tmp"
mv "$out.tmp" "$out"
