#!/usr/bin/env bash
# "Tracer contours2" on "dragon" with the track bar where it starts: blue
# outlines over the white points, on a cleared surface.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

annoncer "'>' three times: dragon"
for i in 1 2 3; do
  cliquer_panneau 113 13
done
# "dragon" lies within x -6.2..6.2, y -0.2..10.1; nothing of "crystal" or
# "triangle" is left outside it.
dragon_dessine() {
  capture dragon
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  dedans=$(sonde "$IMG" compter FFFFFF $(rect_monde -6.6 -0.6 6.6 10.5) $(sauf_panneau))
  [ "$n" -ge 2000 ] && [ "$dedans" -eq "$n" ]
}
attendre 60 dragon_dessine || echec "no dragon after 60 s: $n white points, $dedans where dragon lies"

annoncer "Tracer contours2"
cliquer_panneau 67 76
contours_traces() {
  capture contours2
  bleus=$(sonde "$IMG" compter 0000FF $(zone_dessin) $(sauf_panneau))
  blancs=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "$bleus" -ge 2000 ] && [ "$blancs" -ge 500 ]
}
attendre 60 contours_traces || echec "no outlines after 60 s: $bleus blue pixels, $blancs white"
annoncer "$bleus blue pixels, $blancs white"
autres=$(sonde "$IMG" autres 000000,FFFFFF,0000FF $(zone_dessin) $(sauf_panneau))
[ "$autres" -eq 0 ] || echec "$autres pixels are neither black, white nor blue"
# The outlines follow the dragon: most blue lies around it.
pres=$(sonde "$IMG" compter 0000FF $(rect_monde -8 -2 8 12) $(sauf_panneau))
awk -v a="$pres" -v n="$bleus" 'BEGIN { exit !(a >= 0.8 * n) }' ||
  echec "only $pres of $bleus blue pixels lie around the dragon"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
