#!/usr/bin/env bash
# Fractals in files: "quilvane trois.ifs" starts on the file's first entry
# and ">" walks through the others; Ctrl+O through Qt's dialog, a path
# typed in; the opened entry edited with a handle, saved with Ctrl+S (its
# comments kept in their places), and the file reopened by a new process
# draws the edited attractor.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

# Sierpinski triangles with corners (X, Y), (X + 6, Y), (X, Y + 6), saved
# with the default window so that rect_monde finds them.
triangle() {
  local nom=$1 x=$2 y=$3
  echo "$nom {  ; a triangle"
  echo "  ; quilvane-fenetre: -10 10 -2 13"
  echo "  0.5 0 0 0.5 $(awk -v v="$x" 'BEGIN{print v/2}') $(awk -v v="$y" 'BEGIN{print v/2}') 0.333333 ; first corner"
  echo "  0.5 0 0 0.5 $(awk -v v="$x" 'BEGIN{print v/2 + 3}') $(awk -v v="$y" 'BEGIN{print v/2}') 0.333333"
  echo "  0.5 0 0 0.5 $(awk -v v="$x" 'BEGIN{print v/2}') $(awk -v v="$y" 'BEGIN{print v/2 + 3}') 0.333334"
  echo "}"
}
{ triangle un -9 -1; triangle deux 3 -1; triangle trois -3 6; } >"$E2E_TMP/trois.ifs"
triangle quatre 2 0 >"$E2E_TMP/autre.ifs"

boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}

demarrer_x
annoncer "quilvane trois.ifs"
lancer_quilvane trois.ifs
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"
attendre_fractale un -9.2 -1.2 -2.8 5.2
annoncer "'>' twice: deux, trois"
cliquer_panneau suivante
attendre_fractale deux 2.8 -1.2 9.2 5.2
cliquer_panneau suivante
attendre_fractale trois -3.2 5.8 3.2 12.2

annoncer "Ctrl+O, a path typed into the dialog"
xdotool windowactivate --sync "$DESSIN" key ctrl+o
BOITE=""
attendre 20 boite_ouverte || echec "no dialog after Ctrl+O"
[ "$(xdotool getwindowname "$BOITE")" = "Ouvrir des fractales" ] ||
  echec "the dialog is titled '$(xdotool getwindowname "$BOITE")'"
attendre 20 fenetre_peinte "$BOITE" || echec "the dialog is not painted"
capture dialogue
xdotool windowactivate --sync "$BOITE" type --delay 20 "$E2E_TMP/autre.ifs"
xdotool key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the dialog stays after Return"
attendre_fractale quatre 1.8 -0.2 8.2 6.2

annoncer "map 0 of quatre edited: handle 2 dragged from (-4, 6.5) to (-8, 11)"
cliquer_panneau points
saisir_nombre numero 0
cliquer_panneau modifier
set -- $(vers_ecran -4 6.5)
HX=$1 HY=$2
set -- $(vers_ecran -8 11)
CX=$1 CY=$2
poignee_dessinee() {
  capture poignees
  verts=$(sonde "$IMG" compter 00FF00 $((HX - 7)) $((HY - 7)) 15 15)
  [ "$verts" -ge 20 ]
}
attendre 30 poignee_dessinee || echec "no handle at $HX,$HY ($verts green pixels)"
glisser $HX $HY $CX $CY 10

annoncer "Ctrl+S writes autre.ifs without asking"
AVANT=$(md5sum <"$E2E_TMP/autre.ifs")
xdotool windowactivate --sync "$DESSIN" key ctrl+s
enregistre() { [ "$(md5sum <"$E2E_TMP/autre.ifs")" != "$AVANT" ]; }
attendre 10 enregistre || echec "autre.ifs did not change after Ctrl+S"
BOITE=""
if attendre 2 boite_ouverte; then
  echec "Ctrl+S opened '$(xdotool getwindowname "$BOITE")'"
fi
grep -q '^quatre {  ; a triangle$' "$E2E_TMP/autre.ifs" || echec "autre.ifs holds no entry quatre with its comment"
grep -q '; first corner$' "$E2E_TMP/autre.ifs" || echec "autre.ifs lost the comment of the first row"
cp "$E2E_TMP/autre.ifs" "$E2E_SHOTS/autre.ifs"

# Where the triangle had no points, the edited map puts some.
LOIN=$(rect_monde -9 2 0 12)
# Drawn again from a cleared surface: '>' (back to crystal) then '<'.
edite_dessine() {
  capture "$1"
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  loin=$(sonde "$IMG" compter FFFFFF $LOIN $(sauf_panneau))
  [ "$n" -ge 5000 ] && [ "$loin" -ge 200 ]
}
# Ctrl+S went to the drawing window, which came over the panel.
xdotool windowactivate --sync "$PANNEAU"
aller_retour
attendre 60 edite_dessine edite || echec "the edited attractor is not drawn: $n white points, $loin where the triangle had none"
EDITE=$(sonde "$IMG" boite FFFFFF $(zone_dessin) $(sauf_panneau))
annoncer "edited attractor: $EDITE"

annoncer "Ctrl+Q: everything is saved, so it quits with no question"
xdotool windowactivate --sync "$PANNEAU" key ctrl+q
statut=$(attendre_fin 30) || echec "the program still runs 30 s after Ctrl+Q"
[ "$statut" -eq 0 ] || echec "the program ended with status $statut"
verifier_journal

annoncer "a new process opens autre.ifs: quatre alone, as edited"
mv "$E2E_SHOTS/quilvane-stderr.log" "$E2E_SHOTS/quilvane-stderr-1.log"
rm -f "$E2E_TMP/quilvane.pid" "$E2E_TMP/quilvane.statut"
lancer_quilvane autre.ifs
# Drawn again from a cleared surface: '>' (to crystal) then '<'.
aller_retour
attendre 60 edite_dessine rouvert || echec "the reopened entry is not the edited one: $n white points, $loin where the triangle had none"
ROUVERT=$(sonde "$IMG" boite FFFFFF $(zone_dessin) $(sauf_panneau))
annoncer "reopened attractor: $ROUVERT"
set -- $EDITE $ROUVERT
for k in 1 2 3 4; do
  a=${!k}
  b_index=$((k + 5))
  b=${!b_index}
  [ $((a - b)) -le 4 ] && [ $((b - a)) -le 4 ] ||
    echec "the reopened attractor spans $ROUVERT, the edited one $EDITE"
done

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
