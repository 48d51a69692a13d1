#!/usr/bin/env bash
# Exploring: Ctrl+Shift+H draws a fractal at random (the title gets a "*",
# the picture changes); Ctrl+M opens the mutations, whose nine cells fill
# in; a click on a variation makes it the current maps (the picture
# changes) and Ctrl+Z brings the drawn one back; with "Affichage >
# Adresses" on, the pointer on the top corner of Ctrl+N's Sierpinski
# triangle gives an address made of its top map only (2), which "Copier
# l'adresse" puts on the clipboard.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

touche() {
  cliquer_panneau vide  # an empty place of the panel: the program has the keyboard
  # Once the panel is active: a key sent while the focus moves between two
  # of the program's windows may reach neither.
  panneau_actif() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$PANNEAU" ]; }
  attendre 10 panneau_actif || echec "the panel did not become active"
  xdotool key --clearmodifiers "$@"
}
# menu_affichage LETTER: "Affichage" opened from the keyboard in the panel,
# and its item LETTER once the menu is shown (no other popup, such as a
# tooltip, left over).
sans_popup() {
  ! menu_ouvert
}
menu_affichage() {
  cliquer_panneau vide
  attendre 20 sans_popup || echec "a popup stays open"
  xdotool key --clearmodifiers alt+a
  attendre 20 menu_ouvert || echec "the Affichage menu did not open"
  xdotool key "$1"
}

attendre_blancs debut 5000 60
DEBUT=$IMG

annoncer "Ctrl+Shift+H: a fractal at random"
touche ctrl+shift+h
autre_image() {
  capture hasard
  change=$(sonde "$IMG" diff "$DEBUT" $(zone_dessin) $(sauf_panneau))
  blancs=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "$change" -ge 3000 ] && [ "$blancs" -ge 3000 ]
}
attendre 60 autre_image || echec "the random draw changed $change pixels ($blancs white)"
annoncer "$change pixels changed, $blancs white; titles '$(xdotool getwindowname "$DESSIN")'"
case "$(xdotool getwindowname "$DESSIN")" in
  *"*"*) ;;
  *) echec "no unsaved change in the titles after the draw" ;;
esac
HASARD=$IMG

annoncer "Ctrl+M: the mutations"
touche ctrl+m
mutations() {
  MUT=$(xdotool search --onlyvisible --name '^Mutations$' 2>/dev/null | head -1)
  [ -n "$MUT" ] && geometrie "$MUT" >/dev/null
}
attendre 20 mutations || echec "no Mutations window"
set -- $(geometrie "$MUT")
MX=$1 MY=$2 MW=$3 MH=$4
annoncer "Mutations window $MX,$MY ${MW}x$MH"
# Cells of 164 x 124 pixels, 6 apart, after the layout's margin.
case_rect() {
  local i=$1
  echo "$((MX + 12 + (i % 3) * 170)) $((MY + 12 + (i / 3) * 130)) 150 110"
}
grille_pleine() {
  capture mutations
  local i n
  for i in 0 1 2 3 4 5 6 7 8; do
    n=$(sonde "$IMG" autres 000000 $(case_rect $i))
    [ -n "$n" ] && [ "$n" -ge 200 ] || return 1
  done
}
attendre 60 grille_pleine || echec "the mutation grid did not fill in"
GRILLE=$IMG

# The thumbnails are exact pictures of their maps: the centre's before the
# click and after Ctrl+Z must be the same pixels, whatever the chaos game.
annoncer "click on the top-left variation"
set -- $(case_rect 0)
xdotool mousemove $(($1 + 70)) $(($2 + 50)) click 1
xdotool mousemove $((DX + DW - 20)) $((DY + DH - 20))
mutee() {
  capture mutee
  change=$(sonde "$IMG" diff "$HASARD" $(zone_dessin) $(sauf_panneau) sauf $MX $MY $MW $MH)
  centre=$(sonde "$IMG" diff "$GRILLE" $(case_rect 4))
  [ "$change" -ge 2000 ] && [ "$centre" -ge 500 ]
}
attendre 60 mutee || echec "taking a variation changed $change pixels of the picture, $centre of the centre cell"
annoncer "$change pixels of the picture and $centre of the centre cell changed"

annoncer "Ctrl+Z: the drawn fractal again"
touche ctrl+z
revenue() {
  capture annulee
  centre=$(sonde "$IMG" diff "$GRILLE" $(case_rect 4))
  [ "$centre" -eq 0 ]
}
attendre 60 revenue || echec "after Ctrl+Z the centre cell differs from the drawn fractal's in $centre pixels"
xdotool windowclose "$MUT" 2>/dev/null || xdotool key --window "$MUT" Escape

annoncer "Ctrl+N, Affichage > Adresses, the pointer on the top corner"
touche ctrl+n
# The new fractal's window is -0.1 .. 1.1 both ways: the triangle alone.
triangle() {
  capture nouvelle
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "$n" -ge 20000 ]
}
attendre 60 triangle || echec "no Sierpinski triangle after Ctrl+N: $n white points"
menu_affichage a
# Its top corner (0.5, 1).
SX=$((DX + DW / 2))
SY=$((DY + DH - (11 * DH) / 12))
xdotool mousemove $((SX + 1)) $((SY + 2))
xdotool mousemove "$SX" "$((SY + 1))"
contour_visible() {
  capture adresse
  contour=$(sonde "$IMG" compter FFD700 $((SX - 40)) $((SY - 10)) 80 60)
  [ "$contour" -ge 3 ]
}
attendre 20 contour_visible || echec "no outline of the piece ($contour pixels)"
annoncer "$contour outline pixels near the corner"
menu_affichage c
adresse() {
  ADRESSE=$(sonde pressepapiers)
  echo "$ADRESSE" | grep -Eq '^2( 2)*…$'
}
attendre 10 adresse || echec "the address of the top corner is '$ADRESSE'"
annoncer "address $ADRESSE"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
