#!/usr/bin/env bash
# The program started with no display, or with one that does not answer:
# a French message that says what is needed and what works without one,
# status 1, no abort and no English from Qt.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for affichage in "" ":987"; do
  annoncer "DISPLAY='$affichage'"
  if [ -z "$affichage" ]; then
    env -u DISPLAY "$QUILVANE" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  else
    DISPLAY=$affichage "$QUILVANE" >"$E2E_TMP/out" 2>"$E2E_TMP/err"
  fi
  statut=$?
  cat "$E2E_TMP/err" >>"$E2E_SHOTS/sans_ecran.log"
  [ "$statut" -eq 1 ] || echec "status $statut: $(cat "$E2E_TMP/err")"
  grep -q "^quilvane : aucun écran graphique n'est accessible" "$E2E_TMP/err" || echec "« $(cat "$E2E_TMP/err") »"
  grep -q "quilvane render" "$E2E_TMP/err" || echec "quilvane render is not suggested"
  ! grep -q -i -e "qt\." -e "could not" -e "plugin" -e "abort" "$E2E_TMP/err" || echec "Qt's own words: $(cat "$E2E_TMP/err")"
  [ ! -s "$E2E_TMP/out" ] || echec "output on stdout: $(cat "$E2E_TMP/out")"
done
echo "PASS"
