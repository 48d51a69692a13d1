#!/usr/bin/env bash
# The panel: in front of the drawing window with its captions whole; the
# points stop and resume; ">" shows "triangle" drawn from a cleared surface;
# "?" shows the about box; closing the panel asks "Quitter ? ", Cancel keeps
# both windows, OK ends the program with status 0.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

# The inner box of the Sierpinski triangle's central hole (world units): it
# is empty for "triangle" and full of points for "crystal".
TROU=$(rect_monde -1.2 2.5 1.2 5.0)
NOM=$(champ_nom)

assez_de_points() {
  capture "$1"
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "$n" -ge "$2" ]
}
# Waited for, as the points come: how many lie in the hole depends on how
# many are drawn when the screenshot is taken.
crystal_dessine() {
  assez_de_points crystal 3000 || return 1
  trou=$(sonde "$IMG" compter FFFFFF $TROU)
  [ "$trou" -ge 500 ]
}
attendre 60 crystal_dessine || echec "crystal: $n white points after 60 s, $trou where triangle has its hole"
CRYSTAL=$IMG

panneau=$(sonde "$CRYSTAL" autres 000000,FFFFFF $PX $PY $PW $PH)
awk -v a="$panneau" -v t=$((PW * PH)) 'BEGIN { exit !(a >= 0.9 * t) }' ||
  echec "the panel is not in front ($panneau of $((PW * PH)) pixels are its own)"

annoncer "Stopper les points, then Tracer les points"
BOUTON="$((PX + 128)) $((PY + 8)) 97 17"
cliquer_panneau points
arrete() {
  capture arret1
  legende=$(sonde "$IMG" diff "$CRYSTAL" $BOUTON)
  [ "$legende" -ge 20 ]
}
# Once the caption changed the click is done: nothing may change after.
attendre 20 arrete || echec "the points button kept its caption"
sleep 1.5
capture arret2
change=$(sonde "$IMG" diff "$E2E_SHOTS/arret1.png" $(zone_dessin) $(sauf_panneau))
[ "$change" -eq 0 ] || echec "$change pixels changed while the points were stopped"
legende=$(sonde "$IMG" diff "$CRYSTAL" $BOUTON)
[ "$legende" -ge 20 ] || echec "the points button kept its caption"
cliquer_panneau points
repris() {
  capture reprise
  change=$(sonde "$IMG" diff "$E2E_SHOTS/arret2.png" $(zone_dessin) $(sauf_panneau))
  [ "$change" -gt 0 ]
}
attendre 20 repris || echec "the points did not resume"
# Both looks under the pointer: only the caption tells them apart.
legende=$(sonde "$IMG" diff "$E2E_SHOTS/arret2.png" $BOUTON)
[ "$legende" -ge 20 ] || echec "the points button kept its caption on resuming"

annoncer "'>' shows triangle"
cliquer_panneau suivante
# Every point lies in the triangle (-8,0) (8,0) (0,12), at every moment:
# the crystal's points were cleared. The points reach the triangle's far
# corners as they come, so that is waited for.
triangle_dessine() {
  capture triangle
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  trou=$(sonde "$IMG" compter FFFFFF $TROU)
  dedans=$(sonde "$IMG" compter FFFFFF $(rect_monde -8.2 -0.2 8.2 12.2) $(sauf_panneau))
  [ "$dedans" -eq "$n" ] || echec "$((n - dedans)) of $n white points lie outside the triangle"
  [ "$n" -ge 3000 ] && [ "$trou" -eq 0 ] || return 1
  set -- $(sonde "$IMG" boite FFFFFF $(zone_dessin) $(sauf_panneau))
  set -- $1 $2 $3 $4 $(rect_monde -8 0 8 12)
  ETENDUE="white points span $1,$2..$3,$4; the triangle spans $5,$6..$(($5 + $7)),$(($6 + $8))"
  [ $(($1 - $5)) -le 15 ] && [ $(($5 + $7 - $3)) -le 15 ] && [ $(($4 - $2)) -ge $(($8 * 8 / 10)) ]
}
ETENDUE=""
attendre 60 triangle_dessine || echec "no whole triangle after 60 s: $n white points, $trou in its hole; $ETENDUE"
annoncer "$ETENDUE"

# The name field shows another name (read on screen: compared with its look
# on "crystal", since no OCR is at hand).
change=$(sonde "$IMG" diff "$CRYSTAL" $NOM)
[ "$change" -ge 20 ] || echec "the name field did not change ($change pixels differ)"

boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}

annoncer "'?' shows the about box"
cliquer_panneau quitter
BOITE=""
attendre 20 boite_ouverte || echec "no about box after '?'"
[ "$(xdotool getwindowname "$BOITE")" = "Infos" ] ||
  echec "the about box is titled '$(xdotool getwindowname "$BOITE")'"
capture infos
xdotool windowactivate --sync "$BOITE" key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the about box stays after OK"
quilvane_vivant || echec "the program ended with the about box"

annoncer "closing the panel asks first; Cancel keeps the program"
demander_quitter() {
  xdotool windowactivate --sync "$PANNEAU" key alt+F4
  BOITE=""
  attendre 20 boite_ouverte || echec "no confirmation box after closing the panel"
  [ "$(xdotool getwindowname "$BOITE")" = "Quilvane" ] ||
    echec "the confirmation box is titled '$(xdotool getwindowname "$BOITE")'"
}
demander_quitter
capture quitter
set -- $(geometrie "$BOITE")
boite=$(sonde "$IMG" autres 000000,FFFFFF "$@")
[ "$boite" -ge $(($3 * $4 / 2)) ] || echec "the confirmation box is not in front"

# The box's buttons share its bottom row: "OK" on the left, "Annuler" on
# the right.
cliquer_bouton_boite() {
  set -- $(geometrie "$BOITE") "$1"
  xdotool mousemove $(($1 + $3 * $5 / 100)) $(($2 + $4 - 17)) sleep 0.1 click 1
}
annoncer "box at $(geometrie "$BOITE")"
cliquer_bouton_boite 72
attendre 10 fenetre_fermee "$BOITE" || echec "the box stays after Cancel"
sleep 1
quilvane_vivant || echec "the program ended on Cancel"
identifier_fenetres || echec "a window is gone after Cancel"
capture annuler

annoncer "OK ends the program"
demander_quitter
cliquer_bouton_boite 28
statut=$(attendre_fin 30) || echec "the program still runs 30 s after OK"
[ "$statut" -eq 0 ] || echec "the program ended with status $statut"
verifier_journal
echo "PASS"
