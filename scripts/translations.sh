#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's translations (translations/tarvel_*.ts), kept in step with the texts in tr()
# and translate() in src/ and in the form descriptions.
#
#   scripts/translations.sh [--check]   fails, naming each text, when a text has no finished
#                                       translation; the .ts files are left as they are
#   scripts/translations.sh --update    adds new texts to the .ts files (as unfinished) and
#                                       drops the texts that are gone; then translate them with
#                                       Qt Linguist or in the XML, and remove type="unfinished"
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:---check}

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then lupdate=$candidate; break; fi
  done
fi
if [ -z "$lupdate" ]; then
  echo "translations: lupdate not found (Debian package qt6-l10n-tools)" >&2
  exit 2
fi

# Source locations would change with every edit and make merges of the .ts files conflict.
run_lupdate() {
  (cd "$root" && "$lupdate" -silent -locations none -no-obsolete -extensions cpp,h,ui \
    src resources -ts "$@")
}

case "$mode" in
--update)
  run_lupdate "$root"/translations/tarvel_*.ts
  ;;
--check)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  status=0
  for ts in "$root"/translations/tarvel_*.ts; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    run_lupdate "$copy" >/dev/null
    /usr/bin/python3 - "$copy" "$(basename "$ts")" <<'PY' || status=1
import sys
import xml.etree.ElementTree as ET

path, name = sys.argv[1], sys.argv[2]
missing = []
for context in ET.parse(path).getroot().iter("context"):
    context_name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "unfinished"
        if kind in ("vanished", "obsolete"):
            continue
        if message.get("numerus") == "yes":
            forms = [f.text for f in translation.iter("numerusform")]
            empty = not forms or not all(forms)
        else:
            empty = not (translation.text or "").strip()
        if kind == "unfinished" or empty:
            missing.append(f"  {context_name}: {message.findtext('source')!r}")
if missing:
    print(f"{name}: {len(missing)} text(s) without a finished translation "
          "(run scripts/translations.sh --update, then translate them):")
    print("\n".join(missing))
    sys.exit(1)
print(f"{name}: every text has its translation")
PY
  done
  exit $status
  ;;
*)
  echo "usage: scripts/translations.sh [--check | --update]" >&2
  exit 2
  ;;
esac
