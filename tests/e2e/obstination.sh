#!/usr/bin/env bash
# What a stubborn user does: a map dragged until it expands and back (the
# attractor must come back), and a drag on a handle of a map the current
# fractal no longer has (one message, then the mouse is free again).
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

annoncer "'>' ten times: fern"
suivante 10
attendre_fractale fern -3 -0.5 3 10.5

annoncer "a small contour near the lower left, points stopped, map 1 edited"
cliquer_panneau definir
cliquer_dessin 300 800
cliquer_dessin 360 800
cliquer_dessin 300 740
cliquer_dessin 301 801
cliquer_panneau points
saisir_nombre numero 1
cliquer_panneau modifier
# The reference box is the contour's bounding box; the rightmost handle is
# the image of its lower right corner under map 1 of fern.
set -- $(vers_monde 300 800)
LOX=$1 LOY=$2
set -- $(vers_monde 360 740)
HIX=$1
set -- $(image_carte 0.85 0.04 -0.04 0.85 0 1.6 "$HIX" "$LOY")
set -- $(vers_ecran "$1" "$2")
HX=$1 HY=$2
poignee_dessinee() {
  capture poignees
  v=$(sonde "$IMG" compter 00FF00 $((HX - 7)) $((HY - 7)) 15 15)
  [ "$v" -ge 20 ]
}
attendre 30 poignee_dessinee || echec "no handle at $HX,$HY ($v green pixels)"

annoncer "drag it 700 px to the right, hold 2 s, drag it back and release"
glisser $HX $HY $((HX + 700)) $HY 10 tenir
sleep 2
capture etire
for i in $(seq 9 -1 0); do
  xdotool mousemove $((HX + 70 * i)) $HY sleep 0.1
done
xdotool mouseup 1
revenu() {
  capture revenu
  n=$(sonde "$IMG" compter FFFFFF $(rect_monde -3 -0.5 3 10.5) $(sauf_panneau))
  [ "$n" -ge 2000 ]
}
attendre 60 revenu || echec "the attractor did not come back after the map contracted again ($n white points)"
annoncer "$n white points where fern lies"

annoncer "map 3 edited, '>' to corail (three maps), a handle of fern dragged"
cliquer_panneau definir
cliquer_dessin 200 200
cliquer_dessin 1700 200
cliquer_dessin 1700 1000
cliquer_dessin 201 201
saisir_nombre numero 3
cliquer_panneau modifier
# The contour's box under map 3 of fern: its lower left corner.
set -- $(vers_monde 200 1000)
set -- $(image_carte -0.15 0.28 0.26 0.24 0 0.44 "$1" "$2")
set -- $(vers_ecran "$1" "$2")
GX=$1 GY=$2
cliquer_panneau suivante
sleep 1
xdotool mousemove $GX $GY sleep 0.2 mousedown 1 sleep 0.2 mousemove $((GX + 30)) $((GY + 10))
BOITE=""
boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}
attendre 20 boite_ouverte || echec "no message for a map corail does not have"
[ "$(xdotool getwindowname "$BOITE")" = "Erreur(Transformations)" ] ||
  echec "the message is titled '$(xdotool getwindowname "$BOITE")'"
capture message
xdotool mouseup 1
xdotool windowactivate --sync "$BOITE" key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the message stays after OK"

annoncer "plain moves with no button: no message any more"
for i in $(seq 1 10); do
  xdotool mousemove $((GX + 20 * i)) $((GY - 10 * i)) sleep 0.1
done
sleep 1
if boite_ouverte; then
  capture piege
  echec "a plain mouse move opened '$(xdotool getwindowname "$BOITE")' again"
fi

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
