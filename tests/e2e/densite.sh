#!/usr/bin/env bash
# A high-density screen (QT_SCALE_FACTOR=2): the drawing window draws one
# point a device pixel. "Exporter l'image" writes the window's size in
# device pixels (twice its logical size), and its lit pixels are single,
# not the 2x2 blocks of a picture drawn at half resolution.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

export QT_SCALE_FACTOR=2
demarrer_x
lancer_quilvane
annoncer "drawing window ${DW}x$DH device pixels"
attendre_blancs ecran 3000 60

annoncer "Ctrl+E, a path typed into the dialog"
boite_ouverte() { BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU"); }
xdotool windowactivate --sync "$DESSIN" key ctrl+e
BOITE=""
attendre 20 boite_ouverte || echec "no dialog after Ctrl+E"
attendre 20 fenetre_peinte "$BOITE" || echec "the dialog is not painted"
xdotool windowactivate --sync "$BOITE" type --delay 20 "$E2E_TMP/dense.png"
xdotool key Return
attendre 10 test -s "$E2E_TMP/dense.png" || echec "no dense.png after the dialog"
cp "$E2E_TMP/dense.png" "$E2E_SHOTS/exportee.png"

annoncer "the device size, single pixels"
set -- $(sonde "$E2E_TMP/dense.png" taille)
l=${1:-0} h=${2:-0}
# Qt's logical size is the device size halved, rounded up; the surface is
# twice that.
[ "$l" -eq $(((DW + 1) / 2 * 2)) ] && [ "$h" -eq $(((DH + 1) / 2 * 2)) ] ||
  echec "the picture is ${l}x$h, the window ${DW}x$DH device pixels"
set -- $(sonde "$E2E_TMP/dense.png" blocs)
pleins=${1:-0} partiels=${2:-0}
# Drawn in blocks, no block would be partly lit.
[ "$partiels" -ge 1000 ] ||
  echec "lit pixels come in 2x2 blocks: $pleins full blocks, $partiels partly lit"
quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
