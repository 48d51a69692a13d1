#!/usr/bin/env bash
# "Fichier > Rendre une image" (Ctrl+R): a size and a path typed into the
# dialog, "Rendre": the PNG has that size, carries its fractal, and is the
# very file quilvane render writes with the same options. Then a long
# render stopped with "Annuler": no file, the program still running. Then
# a new session: the dialog offers the size and the folder of the last
# render started.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

dialogue_ouvert() {
  RENDU=$(xdotool search --onlyvisible --name '^Rendre une image$' 2>/dev/null | head -n 1)
  [ -n "$RENDU" ]
}

demarrer_x
lancer_quilvane
annoncer "Ctrl+R opens the dialog"
xdotool windowactivate --sync "$DESSIN" key ctrl+r
RENDU=""
attendre 20 dialogue_ouvert || echec "no dialog titled 'Rendre une image' after Ctrl+R"
attendre 20 fenetre_peinte "$RENDU" || echec "the dialog is not painted"
capture dialogue

# saisir KEY TEXT: the field that Alt+KEY reaches, replaced by TEXT.
saisir() {
  xdotool windowactivate --sync "$RENDU" key --clearmodifiers "alt+$1" ctrl+a
  xdotool type --delay 20 "$2"
}
annoncer "320x200 and a path typed in, Rendre"
saisir t 320
xdotool key Tab ctrl+a && xdotool type --delay 20 200
saisir i "$E2E_TMP/dialogue.png"
sleep 0.3
capture rempli
xdotool key Return
attendre 60 test -s "$E2E_TMP/dialogue.png" || echec "no dialogue.png 60 s after Rendre"
attendre 10 bash -c "! ls '$E2E_TMP'/.dialogue.png* 2>/dev/null | grep -q ." || true
sleep 0.5
capture rendu
cp "$E2E_TMP/dialogue.png" "$E2E_SHOTS/dialogue.png"

annoncer "its size, its fractal, the command line's bytes"
set -- $(sonde "$E2E_TMP/dialogue.png" taille) 
[ "${1:-}x${2:-}" = "320x200" ] || echec "the picture is ${1:-?}x${2:-?}, not 320x200"
(
  unset DISPLAY
  ASAN_OPTIONS=detect_leaks=0 "$QUILVANE" render crystal -o "$E2E_TMP/ligne.png" \
    --size 320x200 --points 6400000 --shading density --supersample 1 --quiet
) || echec "quilvane render failed"
cmp -s "$E2E_TMP/dialogue.png" "$E2E_TMP/ligne.png" || echec "the dialog's picture differs from quilvane render's"
(
  unset DISPLAY
  ASAN_OPTIONS=detect_leaks=0 "$QUILVANE" render "$E2E_TMP/dialogue.png" -o "$E2E_TMP/relu.png" \
    --size 32x20 --points 2e5 --quiet
) || echec "the picture carries no fractal quilvane render can read"

annoncer "a long render, Annuler: no file, the program running"
# The render's threads come and go with it.
fils() { ls "/proc/$QUILVANE_PID/task" | wc -l; }
fils_au_repos() { [ "$(fils)" -le "$repos" ]; }
repos=$(fils)
saisir p 1000000
saisir i "$E2E_TMP/long.png"
xdotool key Return
attendre 10 bash -c "[ \$(ls /proc/$QUILVANE_PID/task | wc -l) -gt $repos ]" ||
  echec "no render running after Rendre ($(fils) threads, $repos before)"
sleep 1
capture long
[ ! -e "$E2E_TMP/long.png" ] || echec "long.png is there before the render could end"
xdotool windowactivate --sync "$RENDU" key alt+a
attendre 20 fils_au_repos || echec "the render still runs 20 s after Annuler ($(fils) threads, $repos before)"
capture annule
quilvane_vivant || echec "the program ended"
ls -A "$E2E_TMP" | grep -q long && echec "something of long.png was written: $(ls -A "$E2E_TMP")"

annoncer "a new session: 320x200 and this folder offered again"
xdotool windowactivate --sync "$RENDU" key Escape
xdotool windowactivate --sync "$DESSIN" key alt+F4
statut=$(attendre_fin 30) || echec "the program still runs 30 s after its window was closed"
[ "$statut" -eq 0 ] || echec "the program ended with status $statut"
verifier_journal
mv "$E2E_SHOTS/quilvane-stderr.log" "$E2E_SHOTS/quilvane-stderr-1.log"
rm -f "$E2E_TMP/quilvane.pid" "$E2E_TMP/quilvane.statut"
lancer_quilvane
xdotool windowactivate --sync "$DESSIN" key ctrl+r
RENDU=""
attendre 20 dialogue_ouvert || echec "no dialog after Ctrl+R in the new session"
attendre 20 fenetre_peinte "$RENDU" || echec "the dialog is not painted"
capture reouvert
# Only the points, down from the long render's; the file as proposed.
saisir p 100
xdotool key Return
attendre 60 test -s "$E2E_TMP/crystal.png" || echec "no crystal.png in the folder of the last render: $(ls -A "$E2E_TMP")"
set -- $(sonde "$E2E_TMP/crystal.png" taille)
[ "${1:-}x${2:-}" = "320x200" ] || echec "the picture is ${1:-?}x${2:-?}, not the 320x200 remembered"
verifier_journal
echo "PASS"
