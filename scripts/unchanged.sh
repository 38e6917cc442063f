#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proof that the tests write nothing into the dictionaries they read: `record` notes the
# checksum of the default dictionary and of every sample Access file; `verify` compares and
# also fails when a journal, WAL or lock file has appeared beside any of them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TARVEL_BUILD_DIR:-$root/build}
sums=$build_dir/unchanged.sha256

files=()
[ -f "$build_dir/share/tarvel/spelling.sqlite" ] && files+=("$build_dir/share/tarvel/spelling.sqlite")
for f in "$root"/../shared/testdata/mdb/*.mdb; do
  [ -f "$f" ] && files+=("$(cd "$(dirname "$f")" && pwd)/$(basename "$f")")
done

case "${1:-}" in
  record)
    ((${#files[@]})) && sha256sum "${files[@]}" >"$sums" || : >"$sums"
    echo "recorded checksums of ${#files[@]} dictionary files"
    ;;
  verify)
    status=0
    if [ -s "$sums" ] && ! sha256sum --quiet -c "$sums"; then
      echo "a dictionary file was changed by the tests" >&2
      status=1
    fi
    for f in "${files[@]}"; do
      for extra in "$f-journal" "$f-wal" "$f-shm" "$f.lock" "${f%.*}.ldb"; do
        if [ -e "$extra" ]; then
          echo "left beside a dictionary: $extra" >&2
          status=1
        fi
      done
    done
    [ $status = 0 ] && echo "all ${#files[@]} dictionary files unchanged, nothing left beside them"
    exit $status
    ;;
  *)
    echo "usage: $0 record|verify" >&2
    exit 2
    ;;
esac
