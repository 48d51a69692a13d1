#!/usr/bin/env bash
# "Tracer contours2" on "dragon" with the track bar where it starts: blue
# outlines over the white points, on a cleared surface.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

annoncer "'>' three times: dragon"
for i in 1 2 3; do
  cliquer_panneau suivante
done
# "dragon" lies within x -6.2..6.2, y -0.2..10.1; nothing of "crystal" or
# "triangle" is left outside it.
attendre_fractale dragon -6.6 -0.6 6.6 10.5

annoncer "Tracer contours2"
cliquer_panneau contours2
attendre_contours contours2
# The outlines follow the dragon: most blue lies around it.
pres=$(sonde "$IMG" compter 0000FF $(rect_monde -8 -2 8 12) $(sauf_panneau))
awk -v a="$pres" -v n="$bleus" 'BEGIN { exit !(a >= 0.8 * n) }' ||
  echec "only $pres of $bleus blue pixels lie around the dragon"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
