#!/usr/bin/env bash
# Refreshes po/skorvane.pot from the texts the code marks with Tr and TrMark and merges it into
# every catalogue of po/LINGUAS. Run it after changing a text the player reads, then fill in the
# new msgstr lines. Needs xgettext and msgmerge (Debian's gettext).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(grep -rlE '\bTr(Mark)?\("' src | LC_ALL=C sort)
xgettext --from-code=UTF-8 --language=C++ --keyword --keyword=Tr --keyword=TrMark \
  --add-location=file --package-name=skorvane --msgid-bugs-address= \
  -o po/skorvane.pot "${files[@]}"
# The creation date would change the file at every run.
sed -i '/^"POT-Creation-Date:/d' po/skorvane.pot
while read -r lang; do
  case "$lang" in '' | '#'*) continue ;; esac
  msgmerge --quiet --update --backup=none --add-location=file "po/$lang.po" po/skorvane.pot
done < po/LINGUAS
