#!/usr/bin/env bash
# Installs the build into a scratch folder and plays the installed program's demo from another folder: the
# program must find the content that was installed with it.
# usage: installed_demo.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
program="$scratch/root/usr/games/tarmac"
content="$scratch/root/usr/share/games/tarmac"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
unset TARMAC_CONTENT

# A broken scene in the installed copy shows which content the program reads.
printf '{"objects": [' >"$content/scenes/zz_broken.json"
if out=$("$program" check 2>&1); then
  echo "the installed program checked content without the broken scene:"
  echo "$out"
  exit 1
fi
grep -qF "$content/scenes/zz_broken.json" <<<"$out" || { echo "not the installed content:"; echo "$out"; exit 1; }
rm "$content/scenes/zz_broken.json"

"$program" play --demo --prefs :memory: >"$scratch/demo.txt" 2>&1 || { cat "$scratch/demo.txt"; exit 1; }
for f in share/applications/tarmac.desktop share/metainfo/tarmac.metainfo.xml share/man/man6/tarmac.6.gz \
         share/icons/hicolor/scalable/apps/tarmac.svg share/doc/tarmac/copyright; do
  [ -f "$scratch/root/usr/$f" ] || { echo "not installed: /usr/$f"; exit 1; }
done
