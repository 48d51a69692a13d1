#!/usr/bin/env bash
# The mouse in the drawing window: "définir contours", three clicks (tracing
# is refused meanwhile) and a click on the first vertex give a blue closed
# triangle; then on "fern",
# "Modifier l'élément n°" with map 0 and a drag of a handle change the
# attractor live, and the panel comes to the front on release.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

# petite_zone SX SY R: the square of half-side R around a screen point.
petite_zone() {
  echo "$(($1 - $3)) $(($2 - $3)) $((2 * $3 + 1)) $((2 * $3 + 1))"
}
panneau_devant() {
  local propres
  propres=$(sonde "$1" autres 000000,FFFFFF,0000FF,00FF00,FFFF00 $PX $PY $PW $PH)
  [ "$propres" -ge $((PW * PH * 9 / 10)) ]
}

annoncer "définir contours, then three vertices"
cliquer_panneau definir
# Vertices in client coordinates, far from the panel.
AX=1300 AY=250 BX=1700 BY=800 CX=1000 CY=800
cliquer_dessin $AX $AY
cliquer_dessin $BX $BY
cliquer_dessin $CX $CY
polyligne_dessinee() {
  capture polyligne
  rouges=$(sonde "$IMG" compter FF0000 $(zone_dessin))
  verts=$(sonde "$IMG" compter 00FF00 $(zone_dessin))
  [ "$rouges" -ge 500 ] && [ "$verts" -ge 60 ]
}
attendre 30 polyligne_dessinee || echec "no red polyline with green markers: $rouges red, $verts green pixels"
for s in "$AX $AY" "$BX $BY" "$CX $CY"; do
  set -- $s
  v=$(sonde "$IMG" compter 00FF00 $(petite_zone $((DX + $1)) $((DY + $2)) 7))
  [ "$v" -ge 20 ] || echec "no green marker around vertex $1,$2"
done
# Open: nothing red halfway from the last vertex back to the first.
v=$(sonde "$IMG" compter FF0000 $(petite_zone $((DX + (AX + CX) / 2)) $((DY + (AY + CY) / 2)) 3))
[ "$v" -eq 0 ] || echec "the polyline is closed before its first vertex is clicked"
panneau_devant "$IMG" || echec "the panel is not in front after a click in the drawing window"

annoncer "Tracer contours is refused while the contour is being defined"
cliquer_panneau contours
BOITE=""
boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}
attendre 20 boite_ouverte || echec "no refusal after Tracer contours"
[ "$(xdotool getwindowname "$BOITE")" = "Erreur(Traceur IFS)" ] ||
  echec "the refusal is titled '$(xdotool getwindowname "$BOITE")'"
capture refus
xdotool windowactivate --sync "$BOITE" key Return
attendre 10 fenetre_fermee "$BOITE" ||
  echec "the refusal stays after OK"

annoncer "a click on the first vertex closes it in blue"
cliquer_dessin $((AX + 2)) $((AY - 2))
triangle_bleu() {
  capture triangle-bleu
  rouges=$(sonde "$IMG" compter FF0000 $(zone_dessin))
  bleus=$(sonde "$IMG" compter 0000FF $(zone_dessin) $(sauf_panneau))
  [ "$rouges" -eq 0 ] && [ "$bleus" -ge 500 ]
}
attendre 30 triangle_bleu || echec "no blue triangle: $rouges red, $bleus blue pixels"
for c in "$AX $AY $BX $BY" "$BX $BY $CX $CY" "$CX $CY $AX $AY"; do
  set -- $c
  v=$(sonde "$IMG" compter 0000FF $(petite_zone $((DX + ($1 + $3) / 2)) $((DY + ($2 + $4) / 2)) 3))
  [ "$v" -ge 1 ] || echec "no blue side from $1,$2 to $3,$4"
done
v=$(sonde "$IMG" compter 00FF00 $(zone_dessin))
[ "$v" -eq 0 ] || echec "$v green pixels left after closing"

annoncer "'>' ten times: fern; points stopped; map 0; Modifier l'élément n°"
suivante 10
# The points are stopped first, so that none covers the handles; the drag
# turns them on again.
attendre_fractale fern -3 -0.5 3 10.5
cliquer_panneau points
saisir_nombre numero 0
cliquer_panneau modifier
# With the window's corners as contour, map 0 of fern puts handles 0 and 1
# at (0, -0.32) and handle 2 at (0, 2.08), joined by a yellow side.
set -- $(vers_ecran 0 2.08)
HX=$1 HY=$2
set -- $(vers_ecran 0 -0.32)
H0X=$1 H0Y=$2
poignees_dessinees() {
  capture poignees
  verts=$(sonde "$IMG" compter 00FF00 $(petite_zone $HX $HY 7))
  verts0=$(sonde "$IMG" compter 00FF00 $(petite_zone $H0X $H0Y 7))
  jaunes=$(sonde "$IMG" compter FFFF00 $H0X $HY 2 $((H0Y - HY)))
  [ "$verts" -ge 20 ] && [ "$verts0" -ge 20 ] && [ "$jaunes" -ge $(((H0Y - HY) / 2)) ]
}
attendre 30 poignees_dessinees ||
  echec "no handles: $verts green around $HX,$HY, $verts0 around $H0X,$H0Y, $jaunes yellow"
AVANT=$IMG
# Where fern has no points, the edited map will put some.
LOIN=$(rect_monde 3.2 3 6.5 9.5)
loin=$(sonde "$AVANT" compter FFFFFF $LOIN)
[ "$loin" -eq 0 ] || echec "fern has $loin points where it should have none"

annoncer "drag handle 2 from $HX,$HY to (6, 9)"
set -- $(vers_ecran 6 9)
CIBLEX=$1 CIBLEY=$2
glisser $HX $HY $CIBLEX $CIBLEY 10 tenir
# Held until the handle follows, the changed attractor is drawn and openbox
# raised the drawing window (on the press) over the panel.
pendant_glisser() {
  capture glisser
  pendant=$(sonde "$IMG" compter FFFFFF $LOIN)
  verts=$(sonde "$IMG" compter 00FF00 $(petite_zone $CIBLEX $CIBLEY 7))
  cache=1
  panneau_devant "$IMG" && cache=0
  [ "$verts" -ge 20 ] && [ "$pendant" -ge 10 ] && [ "$cache" -eq 1 ]
}
attendre 60 pendant_glisser
xdotool mouseup 1
[ "$verts" -ge 20 ] || echec "the handle did not follow the pointer"
[ "$pendant" -ge 10 ] || echec "the attractor did not change during the drag ($pendant points where the edited map sends them)"
[ "$cache" -eq 1 ] || echec "the panel stayed in front during the drag"
annoncer "$pendant points where fern had none during the drag, the panel behind"

capture relache1
n1=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
relache() {
  capture relache2
  n2=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  loin=$(sonde "$IMG" compter FFFFFF $LOIN)
  devant=0
  panneau_devant "$IMG" && devant=1
  [ "$n2" -gt "$n1" ] && [ "$loin" -ge 30 ] && [ "$devant" -eq 1 ]
}
attendre 60 relache
[ "$devant" -eq 1 ] || echec "the panel is not in front after the release"
[ "$n2" -gt "$n1" ] || echec "the points stopped after the drag ($n1 then $n2)"
[ "$loin" -ge 30 ] || echec "the changed attractor is not drawn ($loin points where the edited map sends them)"
annoncer "$n1 then $n2 white points, $loin where fern had none"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
