#!/usr/bin/env bash
# A 3D entry from a file: drawn unturned as its x, y projection; a drag
# with the right button turns it (its tip now stands out to the right);
# Shift+Left turns it too; Home brings the front view back; a tool for
# plane maps ("Tracer contours") says it is reserved to them.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

# Four maps of ratio 1/2 towards the corners of a tetrahedron:
# A(-5, 2.5, -3) B(5, 2.5, -3) C(0, 11.5, -3) D(0, 5.5, 5); the view turns
# about (0, 5.5, -1), the window is the default one.
cat >"$E2E_TMP/espace.ifs" <<'IFS'
Tétraèdre penché (3D) {
  ; quilvane-fenetre: -10 10 -2 13
  .5 0 0 0 .5 0 0 0 .5  -2.5 1.25 -1.5  .25
  .5 0 0 0 .5 0 0 0 .5   2.5 1.25 -1.5  .25
  .5 0 0 0 .5 0 0 0 .5   0   5.75 -1.5  .25
  .5 0 0 0 .5 0 0 0 .5   0   2.75  2.5  .25
}
IFS

demarrer_x
lancer_quilvane espace.ifs
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"
attendre_fractale face -5.2 2.3 5.2 11.7
FACE=$IMG

annoncer "a right-button drag of 180 pixels to the right: a quarter turn about y"
set -- $(vers_ecran 0 0)
xdotool mousemove "$1" "$2" sleep 0.2 mousedown 3 sleep 0.1 \
  mousemove_relative 60 0 sleep 0.1 mousemove_relative 60 0 sleep 0.1 \
  mousemove_relative 60 0 sleep 0.1 mouseup 3
# D, 6 in front of the centre, is now 6 to its right: past the front view.
tournee() {
  capture tournee
  droite=$(sonde "$IMG" compter FFFFFF $(rect_monde 5.6 2 7 12) $(sauf_panneau))
  tout=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  dedans=$(sonde "$IMG" compter FFFFFF $(rect_monde -6.5 -1 6.5 12) $(sauf_panneau))
  [ "$droite" -ge 20 ] && [ "$tout" -ge 2000 ] && [ "$dedans" -eq "$tout" ]
}
attendre 30 tournee || echec "not turned: $droite points right of the front view, $dedans of $tout in the ball"
annoncer "$droite white points right of the front view"

annoncer "Shift+Left: the view turns back a little"
xdotool key shift+Left
encore() {
  capture encore
  change=$(sonde "$IMG" diff "$E2E_SHOTS/tournee.png" $(zone_dessin) $(sauf_panneau))
  [ "$change" -ge 500 ]
}
attendre 20 encore || echec "Shift+Left changed only $change pixels"

annoncer "Home: the front view again"
xdotool key Home
attendre_fractale origine -5.2 2.3 5.2 11.7

annoncer "Tracer contours: reserved to plane maps"
cliquer_panneau 67 52
BOITE=""
boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}
attendre 20 boite_ouverte || echec "no refusal after Tracer contours"
capture refus
xdotool windowactivate --sync "$BOITE" key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the refusal stays after OK"
attendre_fractale apres -5.2 2.3 5.2 11.7

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
