#!/usr/bin/env bash
# Designing a fractal: Ctrl+N gives "nouvelle 1", a Sierpinski triangle;
# "Modifier l'élément n°" with map 0, then a drag of a handle changes the
# attractor; Ctrl+Z gives the maps of before the drag back, exactly: the
# entry saved through "Enregistrer la fractale sous…" before the drag and
# after Ctrl+Z is the same file (the chaos game is random, so the pictures
# are not compared point for point), the handles are on the same pixels and
# nothing of the dragged attractor is left; then Ctrl+T, "Ajouter" in the
# Transformations window, and the attractor changes where the triangle has
# a hole.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

# The new fractal's window: -0.1 .. 1.1 both ways.
vers_ecran_n() {
  awk -v x="$1" -v y="$2" -v dx="$DX" -v dy="$DY" -v w="$DW" -v h="$DH" 'BEGIN {
    sx = (x + 0.1) / 1.2 * w
    sy = h - (y + 0.1) / 1.2 * h
    printf "%d %d\n", dx + int(sx), dy + int(sy)
  }'
}
rect_monde_n() {
  local a b
  a=$(vers_ecran_n "$1" "$4")
  b=$(vers_ecran_n "$3" "$2")
  set -- $a $b
  echo "$1 $2 $(($3 - $1)) $(($4 - $2))"
}
blancs() {
  sonde "$1" compter FFFFFF $(zone_dessin) $(sauf_panneau)
}
# The points button: stops them when its caption reads "Stopper les points".
bouton_points() {
  cliquer_panneau points
}
touche() {
  cliquer_panneau vide  # an empty place of the panel: the program has the keyboard
  xdotool key --clearmodifiers "$1"
}

annoncer "Ctrl+N: nouvelle 1"
touche ctrl+n
triangle() {
  capture nouvelle
  n=$(blancs "$IMG")
  dedans=$(sonde "$IMG" compter FFFFFF $(rect_monde_n -0.01 -0.01 1.01 1.01) $(sauf_panneau))
  [ "$n" -ge 20000 ] && [ "$dedans" -eq "$n" ]
}
attendre 60 triangle || echec "no Sierpinski triangle after Ctrl+N: $n white points, $dedans in the unit square"

annoncer "map 0, Modifier l'élément n°, points stopped"
saisir_nombre numero 0
cliquer_panneau modifier
# Handle 2 is the image of the window's corner (-0.1, 1.1): (-0.05, 0.55).
set -- $(vers_ecran_n -0.05 0.55)
HX=$1 HY=$2
poignee() {
  capture poignee
  v=$(sonde "$IMG" compter 00FF00 $((HX - 7)) $((HY - 7)) 15 15)
  [ "$v" -ge 20 ]
}
attendre 30 poignee || echec "no handle at $HX,$HY ($v green pixels)"
bouton_points
attendre_immobile avant 30
AVANT=$IMG
n_avant=$(blancs "$AVANT")
annoncer "$n_avant white points before the drag"
ENTREE_AVANT="$E2E_TMP/avant.ifs"
enregistrer_fractale "$ENTREE_AVANT"
cp "$ENTREE_AVANT" "$E2E_SHOTS/avant.ifs"

annoncer "drag handle 2 to (0.35, 0.9)"
set -- $(vers_ecran_n 0.35 0.9)
CX=$1 CY=$2
glisser $HX $HY $CX $CY 8
change_glisse() {
  capture glisse
  change=$(sonde "$IMG" diff "$AVANT" $(zone_dessin) $(sauf_panneau))
  [ "$change" -ge $((n_avant / 5)) ]
}
attendre 30 change_glisse || echec "the drag changed only $change pixels"
annoncer "$change pixels changed by the drag"

annoncer "Ctrl+Z: the entry saved again is the one before the drag"
verts_avant=$(sonde "$AVANT" boite 00FF00 $(zone_dessin) $(sauf_panneau))
touche ctrl+z
ENTREE_APRES="$E2E_TMP/annule.ifs"
enregistrer_fractale "$ENTREE_APRES"
cp "$ENTREE_APRES" "$E2E_SHOTS/annule.ifs"
cmp -s "$ENTREE_AVANT" "$ENTREE_APRES" ||
  echec "after Ctrl+Z the entry differs: $(diff "$ENTREE_AVANT" "$ENTREE_APRES" | head -n 6)"
poignees_revenues() {
  capture annule
  [ "$(sonde "$IMG" boite 00FF00 $(zone_dessin) $(sauf_panneau))" = "$verts_avant" ]
}
attendre 30 poignees_revenues || echec "the handles did not come back after Ctrl+Z"
# The drag turned the points on behind the button's back: its caption reads
# "Tracer les points", so the first click resumes and the second stops.
attendre_blancs redessine $((n_avant / 2)) 60
bouton_points
bouton_points
attendre_immobile apres 30
verts_apres=$(sonde "$IMG" boite 00FF00 $(zone_dessin) $(sauf_panneau))
[ "$verts_avant" = "$verts_apres" ] || echec "the handles moved: $verts_avant then $verts_apres"
# Nothing of the dragged attractor is left: where the handle went, nothing.
loin=$(sonde "$IMG" compter FFFFFF $(rect_monde_n 0.05 1.02 0.45 1.09) $(sauf_panneau))
[ "$loin" -eq 0 ] || echec "$loin points left where the drag had sent them"

annoncer "Ctrl+T, Ajouter"
bouton_points  # running again
touche ctrl+t
FENETRE=""
fenetre_ouverte() {
  FENETRE=$(xdotool search --onlyvisible --name '^Transformations$' 2>/dev/null | head -n 1)
  [ -n "$FENETRE" ]
}
attendre 20 fenetre_ouverte || echec "no Transformations window after Ctrl+T"
attendre 20 fenetre_peinte "$FENETRE" || echec "the Transformations window is not painted"
capture transformations
set -- $(geometrie "$FENETRE")
TX=$1 TY=$2 TW=$3 TH=$4
annoncer "Transformations at $TX,$TY ${TW}x$TH"
# "Ajouter" is the first button under the table, at the lower left, above
# the readout's three lines.
xdotool mousemove $((TX + 50)) $((TY + TH - 80)) sleep 0.2 click 1
# The triangle has a hole there; the added map's copy of the bottom side
# crosses it.
TROU=$(rect_monde_n 0.2 0.11 0.3 0.14)
avant_trou=$(sonde "$AVANT" compter FFFFFF $TROU)
[ "$avant_trou" -eq 0 ] || echec "the triangle has $avant_trou points in its hole"
trou_rempli() {
  capture ajout
  apres_trou=$(sonde "$IMG" compter FFFFFF $TROU)
  [ "$apres_trou" -ge 20 ]
}
attendre 30 trou_rempli || echec "the added map drew nothing new ($apres_trou points in the hole)"
annoncer "in the hole: $avant_trou white points before, $apres_trou after Ajouter"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
