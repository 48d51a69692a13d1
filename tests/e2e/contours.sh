#!/usr/bin/env bash
# "Tracer contours": on "fern" at précision 5, blue outlines over the white
# points; at précision 15 a progress window comes up, its "Annuler" stops the
# tracing and the program goes on drawing.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

annoncer "'>' ten times: fern"
suivante 10
attendre_fractale fern -2.4 -0.2 2.9 10.2

annoncer "précision 5, Tracer contours"
saisir_nombre niveaux 5
cliquer_panneau contours
attendre_contours contours5

annoncer "précision 15: the progress window, then Annuler"
saisir_nombre niveaux 15
cliquer_panneau contours
PROGRESSION=""
progression_ouverte() {
  PROGRESSION=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}
attendre 60 progression_ouverte || echec "no progress window within 60 s"
annoncer "progress window '$(xdotool getwindowname "$PROGRESSION")' at $(geometrie "$PROGRESSION")"
devant() {
  capture progression
  set -- $(geometrie "$PROGRESSION")
  fenetre=$(sonde "$IMG" autres 000000,FFFFFF,0000FF "$@")
  [ "$fenetre" -ge $(($3 * $4 / 2)) ]
}
attendre 20 devant || echec "the progress window is not in front"
set -- $(geometrie "$PROGRESSION")

# "Annuler" stands at the bottom right of the window.
xdotool mousemove $(($1 + $3 - 50)) $(($2 + $4 - 20)) sleep 0.1 click 1
attendre 30 fenetre_fermee "$PROGRESSION" || echec "the progress window stays after Annuler"
quilvane_vivant || echec "the program ended on Annuler"

# The program goes on: the points keep coming on later frames.
capture apres1
identifier_fenetres || echec "a window is gone after Annuler"
continue_() {
  capture apres2
  blancs=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  change=$(sonde "$IMG" diff "$E2E_SHOTS/apres1.png" $(zone_dessin) $(sauf_panneau))
  [ "$blancs" -ge 500 ] && [ "$change" -gt 0 ]
}
attendre 30 continue_ || echec "the points stopped after Annuler ($blancs white, $change pixels changed)"
quilvane_vivant || echec "the program ended after Annuler"
# The panel, active before the tracing, is back in front.
panneau=$(sonde "$IMG" autres 000000,FFFFFF,0000FF $PX $PY $PW $PH)
[ "$panneau" -ge $((PW * PH * 9 / 10)) ] || echec "the panel is not in front after Annuler"
verifier_journal
echo "PASS"
