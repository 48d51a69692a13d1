#!/usr/bin/env bash
# "Exporter l'image" (Ctrl+E): ">" to triangle, the picture saved through
# Qt's dialog with a path typed in; the PNG is the drawing window's picture;
# a new process given the PNG draws triangle again (it starts on crystal,
# whose points fill triangle's hole), and quilvane render reads it too.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}

# The inner box of the Sierpinski triangle's central hole (world units):
# empty for "triangle", full of points for "crystal".
triangle_dessine() {
  capture "$1"
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  trou=$(sonde "$IMG" compter FFFFFF $(rect_monde -1.2 2.5 1.2 5.0))
  [ "$n" -ge 3000 ] && [ "$trou" -eq 0 ]
}

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"
cliquer_panneau suivante
attendre 60 triangle_dessine triangle || echec "no triangle after 60 s: $n white points, $trou in its hole"

annoncer "Ctrl+E, a path typed into the dialog"
xdotool windowactivate --sync "$DESSIN" key ctrl+e
BOITE=""
attendre 20 boite_ouverte || echec "no dialog after Ctrl+E"
[ "$(xdotool getwindowname "$BOITE")" = "Exporter l'image" ] ||
  echec "the dialog is titled '$(xdotool getwindowname "$BOITE")'"
attendre 20 fenetre_peinte "$BOITE" || echec "the dialog is not painted"
capture dialogue
xdotool windowactivate --sync "$BOITE" type --delay 20 "$E2E_TMP/triangle.png"
xdotool key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the dialog stays after Return"
attendre 10 test -s "$E2E_TMP/triangle.png" || echec "no triangle.png after the dialog"
cp "$E2E_TMP/triangle.png" "$E2E_SHOTS/exportee.png"

annoncer "the PNG is the drawing window's picture"
set -- $(sonde "$E2E_TMP/triangle.png" boite FFFFFF 0 0 100000 100000)
blancs=$5
set -- $(rect_monde -1.2 2.5 1.2 5.0)
trou=$(sonde "$E2E_TMP/triangle.png" compter FFFFFF $(($1 - DX)) $(($2 - DY)) $3 $4)
[ "$blancs" -ge 3000 ] && [ "$trou" -eq 0 ] ||
  echec "the PNG holds $blancs white points, $trou in triangle's hole"
autres=$(sonde "$E2E_TMP/triangle.png" autres 000000,FFFFFF 0 0 100000 100000)
[ "$autres" -eq 0 ] || echec "the PNG has $autres pixels neither black nor white"

annoncer "Ctrl+Q, OK"
xdotool windowactivate --sync "$PANNEAU" key ctrl+q
BOITE=""
attendre 20 boite_ouverte || echec "no confirmation after Ctrl+Q"
xdotool windowactivate --sync "$BOITE" key Return
statut=$(attendre_fin 30) || echec "the program still runs 30 s after OK"
[ "$statut" -eq 0 ] || echec "the program ended with status $statut"
verifier_journal

annoncer "quilvane render reads the PNG's fractal, with no display"
(
  unset DISPLAY
  ASAN_OPTIONS=detect_leaks=0 "$QUILVANE" render "$E2E_TMP/triangle.png" -o "$E2E_TMP/rendu.png" \
    --size 64x48 --points 2e5 --quiet
) || echec "quilvane render could not read the exported PNG"

annoncer "a new process given the PNG draws triangle"
mv "$E2E_SHOTS/quilvane-stderr.log" "$E2E_SHOTS/quilvane-stderr-1.log" 2>/dev/null
rm -f "$E2E_TMP/quilvane.pid" "$E2E_TMP/quilvane.statut"
lancer_quilvane triangle.png
attendre 60 triangle_dessine rouvert || echec "the reopened picture does not show triangle: $n white points, $trou in its hole"
quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
