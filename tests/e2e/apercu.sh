#!/usr/bin/env bash
# The render's preview: "Affichage > Aperçu du rendu" (Ctrl+Shift+P) turns
# the drawing window into the render as it grows, in colour; a zoom starts it
# again over the new view; turned off, the white points come back as the
# engine kept drawing them.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
attendre_fractale crystal -10 -2 10 13

raccourci() {
  cliquer_panneau vide  # an empty place of the panel: the program has the keyboard
  xdotool key --clearmodifiers "$1"
}
# colores NAME MIN: the drawing window shows at least MIN pixels neither
# black nor white; the screenshot is NAME.png, the count in N_COULEURS.
colores() {
  capture "$1"
  N_COULEURS=$(sonde "$IMG" autres 000000,FFFFFF $(zone_dessin) $(sauf_panneau))
  [ -n "$N_COULEURS" ] && [ "$N_COULEURS" -ge "$2" ]
}

annoncer "Ctrl+Shift+P: the preview"
raccourci ctrl+shift+p
attendre 60 colores apercu 20000 || echec "no coloured picture after 60 s ($N_COULEURS pixels in colour)"
annoncer "$N_COULEURS pixels in colour"
AVANT=$IMG

annoncer "a wheel notch: the preview starts again over the new view"
set -- $(vers_ecran 0 5)
xdotool mousemove "$1" "$2" sleep 0.2 click 4
nouvelle() {
  colores zoom 20000 || return 1
  change=$(sonde "$IMG" diff "$AVANT" $(zone_dessin) $(sauf_panneau))
  [ "$change" -ge 20000 ]
}
attendre 60 nouvelle || echec "the zoom changed $change pixels of the preview"

annoncer "Ctrl+Shift+P again: the white points"
raccourci ctrl+shift+p
blanc() {
  capture blanc
  autres=$(sonde "$IMG" autres 000000,FFFFFF $(zone_dessin) $(sauf_panneau))
  blancs=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "$autres" -eq 0 ] && [ "$blancs" -ge 2000 ]
}
attendre 30 blanc || echec "off, $autres pixels stay in colour ($blancs white)"

verifier_journal
echo "PASS"
