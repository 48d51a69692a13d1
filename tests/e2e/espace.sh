#!/usr/bin/env bash
# A 3D entry from a file: drawn unturned as its x, y projection; a drag
# with the right button turns it (its tip now stands out to the right); a
# tool for plane maps ("Tracer contours") says it is reserved to them;
# Shift+Left turns it back by steps; Home brings the front view back.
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

annoncer "Tracer contours: reserved to plane maps"
cliquer_panneau contours
BOITE=""
boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}
attendre 20 boite_ouverte || echec "no refusal after Tracer contours"
capture refus
xdotool windowactivate --sync "$BOITE" key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the refusal stays after OK"

annoncer "Shift+Left three times, the drawing window active: 15 degrees back"
xdotool windowactivate --sync "$DESSIN" key shift+Left shift+Left shift+Left
encore() {
  capture encore
  # D's tip, at 6 sin 75° = 5.80 now: nothing right of x = 5.9.
  loin=$(sonde "$IMG" compter FFFFFF $(rect_monde 5.9 2 7 12) $(sauf_panneau))
  tout=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "$loin" -eq 0 ] && [ "$tout" -ge 2000 ]
}
attendre 20 encore || echec "Shift+Left did not turn the view: $loin points still right of x = 5.9"

annoncer "Home: the front view again"
xdotool windowactivate --sync "$DESSIN" key Home
attendre_fractale origine -5.2 2.3 5.2 11.7


quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
