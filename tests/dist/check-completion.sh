#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes command lines of tarvel-query and tarvel-dict as bash does on Tab, and checks the
# candidates: first with the scripts sourced by themselves, then (given an installed tree and
# bash-completion) with bash-completion loading them from the tree on first use.
# usage: check-completion.sh COMPLETION_DIR [PREFIX]
set -euo pipefail
source_dir=$1 prefix=${2:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/sub dir"
touch "$work/files/words.sqlite" "$work/files/old.MDB" "$work/files/new.accdb" \
    "$work/files/notes.txt"

# Each case: the command line up to the cursor (words split on blanks; a trailing blank means
# an empty word is being completed), then the expected candidates, sorted, joined by blanks.
cases=(
    "tarvel-query |--help --version check lookup route suggest type"
    "tarvel-query lo|lookup"
    "tarvel-query --v|--version"
    "tarvel-query lookup --|--db --help --json --plain --prefix"
    "tarvel-query type --|--db --help"
    "tarvel-query s|suggest"
    "tarvel-query c|check"
    "tarvel-query check --|--help --json --list"
    "tarvel-query check files/n|files/new.accdb files/notes.txt"
    "tarvel-query suggest --|--db --help --json"
    "tarvel-query suggest --db files/w|files/words.sqlite"
    "tarvel-query route -|--cp1251 --help"
    "tarvel-query lookup привет |"
    "tarvel-query lookup --db files/w|files/words.sqlite"
    "tarvel-query lookup --db files/s|files/sub dir"
    "tarvel-dict |--help --version build import"
    "tarvel-dict i|import"
    "tarvel-dict build --|--capitals --force --frequency --help --notice --second-stress --short-forms --stress"
    "tarvel-dict build --frequency files/s|files/sub dir"
    "tarvel-dict import --|--codepage --force --help"
    "tarvel-dict import --codepage 125|1250 1251 1252 1253 1254 1255 1256 1257 1258"
    "tarvel-dict import files/|files/new.accdb files/old.MDB files/sub dir"
    "tarvel-dict import files/old.MDB files/w|files/words.sqlite"
    "tarvel-dict build files/n|files/new.accdb files/notes.txt"
    "tarvel-dict build files/|files/new.accdb files/notes.txt files/old.MDB files/sub dir files/words.sqlite"
    "tarvel-dict build --notice files/no|files/notes.txt"
    "tarvel-dict build --stress files/w|files/words.sqlite"
    "tarvel-dict build --stress files/words.sqlite files/n|files/new.accdb files/notes.txt"
)

# Runs the cases in a fresh bash; $1 sets up the completion, as a line of bash.
run_cases() {
    local setup=$1 label=$2
    (
        cd "$work"
        export SETUP=$setup
        bash --norc --noprofile -c '
            set +o posix
            eval "$SETUP"
            fail=0
            while IFS= read -r c; do
                line=${c%%|*} want=${c#*|}
                read -r -a COMP_WORDS <<<"$line"
                [[ $line == *" " ]] && COMP_WORDS+=("")
                COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
                COMP_LINE=$line COMP_POINT=${#line}
                compspec=$(complete -p "${COMP_WORDS[0]}" 2>/dev/null) || {
                    echo "FAIL: no completion for ${COMP_WORDS[0]}"; fail=1; continue; }
                function=${compspec#*-F }; function=${function%% *}
                COMPREPLY=()
                "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" \
                    "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
                got=$(printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " ")
                if [ "$got" != "$want" ]; then
                    echo "FAIL: \"$line\": got \"$got\", want \"$want\""
                    fail=1
                fi
            done
            exit $fail
        ' <<<"$(printf '%s\n' "${cases[@]}")"
    ) || { echo "FAIL: the cases above, $label"; return 1; }
    echo "${#cases[@]} command lines complete as expected, $label"
}

status=0
run_cases "source '$source_dir/tarvel-query'; source '$source_dir/tarvel-dict'" \
    "with the scripts sourced" || status=1

if [ -n "$prefix" ]; then
    bash_completion=/usr/share/bash-completion/bash_completion
    if [ ! -f "$bash_completion" ]; then
        echo "SKIP: bash-completion is not installed; the installed scripts are not tried"
    else
        for tool in tarvel-query tarvel-dict; do
            [ -f "$prefix/share/bash-completion/completions/$tool" ] ||
                { echo "FAIL: $prefix has no completion for $tool"; exit 1; }
        done
        # bash-completion looks in bash-completion/completions of each XDG_DATA_DIRS entry, as it
        # does in /usr/share and /usr/local/share by default.
        run_cases "XDG_DATA_DIRS='$prefix/share'; source $bash_completion;
            _completion_loader tarvel-query; _completion_loader tarvel-dict" \
            "loaded by bash-completion from $prefix" || status=1
    fi
fi
exit $status
