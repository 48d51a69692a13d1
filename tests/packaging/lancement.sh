#!/usr/bin/env bash
# scripts/run.sh passes its arguments on to the program, from the folder it
# is called in: --version and render need no display; a file to open reaches
# the program's own checks (a missing one is refused before any window).
# run.sh uses build/release, which scripts/test.sh builds first; skipped
# without it rather than building it here.
set -euo pipefail

echec() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$QUILVANE_SOURCE/build/release/CMakeCache.txt" ] || {
  echo "SKIPPED: no Release build in $QUILVANE_SOURCE/build/release (scripts/test.sh builds it)"
  exit 77
}
run="$QUILVANE_SOURCE/scripts/run.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

version=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$run" --version 2>"$tmp/build.log") ||
  echec "run.sh --version failed: $(tail -n 20 "$tmp/build.log")"
[ "$version" = "quilvane $QUILVANE_VERSION" ] || echec "run.sh --version printed: $version"

env -u DISPLAY -u WAYLAND_DISPLAY bash "$run" render fern -o fern.png --size 64x48 -q 2>"$tmp/build.log" ||
  echec "run.sh render failed: $(tail -n 20 "$tmp/build.log")"
[ "$(head -c 8 fern.png | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || echec "run.sh render wrote no PNG here"

statut=0
DISPLAY=:0 bash "$run" absent.ifs 2>"$tmp/erreur.log" || statut=$?
[ "$statut" -eq 2 ] && grep -q 'fichier introuvable : « absent.ifs »' "$tmp/erreur.log" ||
  echec "run.sh absent.ifs: status $statut, $(tail -n 3 "$tmp/erreur.log")"
echo "run.sh passes its arguments"
