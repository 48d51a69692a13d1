#!/usr/bin/env bash
# No window manager (a bare virtual screen): the drawing window still covers
# the screen from its top-left corner, and draws.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x sans-gestionnaire
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"
[ "$DX $DY $DW $DH" = "0 0 1920 1080" ] ||
  echec "the drawing window is at $DX,$DY ${DW}x$DH, not over the whole screen"
attendre_fractale crystal -10 -2 10 13
quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
