#!/usr/bin/env bash
# A small screen: at 1024x768, with a scale of 1 and then of 2 (512x384
# logical pixels), the panel, the library window (Ctrl+B) and the render
# dialog (Ctrl+R) open whole on the screen, the library window with its
# last button in sight. The second run finds the place the first one left
# the library window at, which no longer fits: it is not used.
export E2E_ECRAN=1024x768
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

# dans_ecran ID WHAT: the window's client area and its frame's title bar lie
# on the screen.
dans_ecran() {
  local g
  g=$(geometrie "$1") || echec "$2: no geometry"
  set -- $g "$2"
  [ "$1" -ge 0 ] && [ "$2" -ge 1 ] && [ $(($1 + $3)) -le "$ECRAN_L" ] && [ $(($2 + $4)) -le "$ECRAN_H" ] ||
    echec "$5 at $1,$2 ${3}x$4 goes off the ${E2E_ECRAN} screen"
}
titre() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }

# ouvrir KEY TITLE NAME: KEY on the drawing window, then the window titled
# TITLE, whole on the screen and painted (screenshot NAME), its id in ID.
ouvrir() {
  ID=""
  xdotool windowactivate --sync "$DESSIN" key --clearmodifiers "$1"
  trouvee() { ID=$(titre "$2"); [ -n "$ID" ]; }
  attendre 20 trouvee "$@" || echec "no window titled $2 after $1"
  attendre 20 fenetre_peinte "$ID" || echec "$2 is not painted"
  dans_ecran "$ID" "$2"
  capture "$3"
  annoncer "$2 at $(geometrie "$ID")"
}

session() {
  local echelle=$1
  annoncer "scale $echelle"
  export QT_SCALE_FACTOR=$echelle
  lancer_quilvane
  dans_ecran "$PANNEAU" "the panel"
  ouvrir ctrl+b "Bibliothèque" "bibliotheque-$echelle"
  BIBLIO=$ID
  # "Enregistrer la sélection sous…", the last button, at the lower right:
  # its own grey, not the screen's black beyond the window.
  set -- $(geometrie "$BIBLIO")
  bouton=$(sonde "$IMG" autres 000000 $(($1 + $3 - 40 * echelle)) $(($2 + $4 - 14 * echelle)) 20 6)
  [ "$bouton" -ge 100 ] || echec "no button at the library window's lower right ($bouton pixels)"
  # Moved by the user, then closed: the place is saved.
  xdotool windowmove "$BIBLIO" 0 20
  xdotool windowactivate --sync "$BIBLIO" key alt+F4
  attendre 10 fenetre_fermee "$BIBLIO" || echec "the library window stays"
  ouvrir ctrl+r "Rendre une image" "rendu-$echelle"
  xdotool windowactivate --sync "$ID" key Escape
  attendre 10 fenetre_fermee "$ID" || echec "the render dialog stays after Escape"
  xdotool windowactivate --sync "$DESSIN" key alt+F4
  statut=$(attendre_fin 30) || echec "the program still runs 30 s after its window was closed"
  [ "$statut" -eq 0 ] || echec "the program ended with status $statut"
  verifier_journal
  mv "$E2E_SHOTS/quilvane-stderr.log" "$E2E_SHOTS/quilvane-stderr-$echelle.log"
  rm -f "$E2E_TMP/quilvane.pid" "$E2E_TMP/quilvane.statut"
}

demarrer_x
session 1
session 2
echo "PASS"
