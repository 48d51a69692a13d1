#!/usr/bin/env bash
# The command line with no display at all: --help and --version answer on
# stdout with status 0, an unknown option or a missing file says so on
# stderr with status 2; none of them may need a window.
set -uo pipefail
: "${QUILVANE:?}" "${E2E_SHOTS:?}"
mkdir -p "$E2E_SHOTS"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

echec() {
  echo "FAIL: $*" >&2
  exit 1
}

# lancer EXPECTED_STATUS ARGS...: runs the program with no display; its
# output lands in $TMP/out and $TMP/err.
lancer() {
  local attendu=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1 \
    timeout 20 "$QUILVANE" "$@" >"$TMP/out" 2>"$TMP/err"
  local statut=$?
  cat "$TMP/out" "$TMP/err" >>"$E2E_SHOTS/ligne_commande.log"
  [ "$statut" -eq "$attendu" ] ||
    echec "quilvane $* ended with $statut, not $attendu: $(head -n 3 "$TMP/err")"
}

lancer 0 --help
grep -q '^Usage : quilvane \[options\] \[FICHIER.ifs…\]' "$TMP/out" || echec "--help: $(head -n 1 "$TMP/out")"
grep -q -- '--version' "$TMP/out" || echec "--help does not list --version"
[ ! -s "$TMP/err" ] || echec "--help wrote on stderr"

lancer 0 --version
[ "$(cat "$TMP/out")" = "quilvane 1.0" ] || echec "--version: $(cat "$TMP/out")"

# Qt's own options are left to Qt, not refused.
lancer 0 -platform offscreen --version
[ "$(cat "$TMP/out")" = "quilvane 1.0" ] || echec "-platform offscreen --version: $(cat "$TMP/out")"

lancer 2 --pas-une-option
grep -q '^quilvane : option inconnue « --pas-une-option »' "$TMP/err" || echec "unknown option: $(cat "$TMP/err")"
[ ! -s "$TMP/out" ] || echec "an error on stdout"

printf 'a {\n0.5 0 0 0.5 0 0 1\n}\n' >"$TMP/present.ifs"
lancer 2 "$TMP/present.ifs" "$TMP/absent.ifs"
grep -q "^quilvane : fichier introuvable : « $TMP/absent.ifs »" "$TMP/err" || echec "missing file: $(cat "$TMP/err")"

echo "PASS"
