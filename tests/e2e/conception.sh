#!/usr/bin/env bash
# Design mode: Ctrl+N, Ctrl+T, Ctrl+D draw every map of "nouvelle 1" over
# the picture; a drag inside map 1 moves it: saved with "Enregistrer la
# fractale sous…", its e and f changed by the drag in world units and
# nothing else; the Transformations window stays on screen during the drag
# and after it; Ctrl+Z gives the coefficients back as they were written.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

# The new fractal's window: -0.1 .. 1.1 both ways.
vers_ecran_n() {
  awk -v x="$1" -v y="$2" -v dx="$DX" -v dy="$DY" -v w="$DW" -v h="$DH" 'BEGIN {
    printf "%d %d\n", dx + int((x + 0.1) / 1.2 * w), dy + int(h - (y + 0.1) / 1.2 * h)
  }'
}
touche() {
  cliquer_panneau vide  # an empty place of the panel: the program has the keyboard
  xdotool key --clearmodifiers "$1"
}
# ligne_transfo FILE I: map I's seven numbers as written.
ligne_transfo() {
  awk -v i="$2" '/^[ \t]*[-+.0-9]/ && NF == 7 { if (n++ == i) { print $1, $2, $3, $4, $5, $6, $7; exit } }' "$1"
}
# The Transformations window is on top where it stands: its own grey (the
# buttons' row and the readout) covers an eighth of its client area.
fenetre_visible() {
  local gris
  gris=$(sonde "$IMG" compter "$GRIS" $TX $TY $TW $TH)
  [ "$gris" -ge $((TW * TH / 8)) ] || echec "$1: the Transformations window is hidden ($gris grey pixels)"
}

annoncer "Ctrl+N, Ctrl+T, Ctrl+D"
touche ctrl+n
touche ctrl+t
FENETRE=""
fenetre_ouverte() {
  FENETRE=$(xdotool search --onlyvisible --name '^Transformations$' 2>/dev/null | head -n 1)
  [ -n "$FENETRE" ]
}
attendre 20 fenetre_ouverte || echec "no Transformations window after Ctrl+T"
FENETRES_CONNUES=$FENETRE
touche ctrl+d
set -- $(geometrie "$FENETRE")
TX=$1 TY=$2 TW=$3 TH=$4
annoncer "Transformations at $TX,$TY ${TW}x$TH"
# Every map's outline in its colour: orange, sky blue, green.
superposition() {
  capture conception
  orange=$(sonde "$IMG" compter FF8C28 $(zone_dessin) $(sauf_panneau) sauf $TX $TY $TW $TH)
  bleu=$(sonde "$IMG" compter 46AAFF $(zone_dessin) $(sauf_panneau) sauf $TX $TY $TW $TH)
  vert=$(sonde "$IMG" compter 6EDC50 $(zone_dessin) $(sauf_panneau) sauf $TX $TY $TW $TH)
  [ "$orange" -ge 500 ] && [ "$bleu" -ge 500 ] && [ "$vert" -ge 500 ]
}
attendre 20 superposition || echec "the maps are not drawn: $orange orange, $bleu blue, $vert green pixels"
# Its commonest colour that is neither a point nor the black background.
GRIS=$(sonde "$IMG" couleurs $TX $TY $TW $TH | awk '$1 != "FFFFFF" && $1 != "000000" { print $1; exit }')
annoncer "the window's grey: $GRIS"
fenetre_visible "before the drag"

AVANT="$E2E_TMP/avant.ifs"
enregistrer_fractale "$AVANT"
L_AVANT=$(ligne_transfo "$AVANT" 1)
[ "$L_AVANT" = "0.5 0 0 0.5 0.5 0 0.33" ] || echec "map 1 saved as '$L_AVANT'"

# (0.95, 0.1) lies in map 1's square only; dragged by (-200, -150) pixels.
set -- $(vers_ecran_n 0.95 0.1)
P1=$1 P2=$2
Q1=$((P1 - 200)) Q2=$((P2 - 150))
annoncer "drag inside map 1 from $P1,$P2 to $Q1,$Q2"
au_milieu() {
  if [ "$1" -eq 5 ]; then
    capture pendant
    fenetre_visible "during the drag"
  fi
}
GLISSER_PENDANT=au_milieu glisser $P1 $P2 $Q1 $Q2 10
sleep 1
capture apres
fenetre_visible "after the drag"

APRES="$E2E_TMP/apres.ifs"
enregistrer_fractale "$APRES"
cp "$APRES" "$E2E_SHOTS/apres.ifs"
L_APRES=$(ligne_transfo "$APRES" 1)
annoncer "map 1 after the drag: $L_APRES"
# The world point under the pointer, as the program reckons it.
attendu=$(awk -v p="$((P1 - DX))" -v q="$((Q1 - DX))" -v pp="$((P2 - DY))" -v qq="$((Q2 - DY))" \
  -v w="$DW" -v h="$DH" 'BEGIN {
  l = 1.1 - (-0.1)
  dx = (q / w * l + -0.1) - (p / w * l + -0.1)
  dy = ((h - qq) / h * l + -0.1) - ((h - pp) / h * l + -0.1)
  printf "%.17g %.17g\n", 0.5 + dx, 0 + dy
}')
set -- $L_APRES
[ "$1 $2 $3 $4 $7" = "0.5 0 0 0.5 0.33" ] || echec "a, b, c, d or p changed: $L_APRES"
awk -v e="$5" -v f="$6" -v a="$attendu" 'BEGIN {
  split(a, v, " ")
  exit !((e - v[1]) ^ 2 < 1e-24 && (f - v[2]) ^ 2 < 1e-24)
}' || echec "e f = $5 $6, the drag gives $attendu"
for i in 0 2; do
  [ "$(ligne_transfo "$APRES" $i)" = "$(ligne_transfo "$AVANT" $i)" ] || echec "map $i changed"
done

annoncer "Ctrl+Z"
touche ctrl+z
ANNULE="$E2E_TMP/annule.ifs"
enregistrer_fractale "$ANNULE"
L_ANNULE=$(ligne_transfo "$ANNULE" 1)
[ "$L_ANNULE" = "$L_AVANT" ] || echec "after Ctrl+Z map 1 is '$L_ANNULE', was '$L_AVANT'"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
