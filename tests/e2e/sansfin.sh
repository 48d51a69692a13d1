#!/usr/bin/env bash
# "Tracer contours2" on a map set that does not shrink: fern, a small
# contour, map 1 edited by dragging a handle to the screen's lower right
# corner so that it expands. The tracing is refused at once with a message
# (it used to run for ever, only "Annuler" ending it); nothing is drawn, no
# progress window stays, and the program goes on.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

annoncer "'>' ten times: fern"
suivante 10
attendre_fractale fern -3 -0.5 3 10.5

annoncer "a small contour, map 1 edited, its rightmost handle dragged to the lower right corner"
cliquer_panneau definir
cliquer_dessin 300 800
cliquer_dessin 360 800
cliquer_dessin 300 740
cliquer_dessin 301 801
saisir_nombre numero 1
cliquer_panneau modifier
set -- $(vers_monde 300 800)
LOY=$2
set -- $(vers_monde 360 740)
HIX=$1
set -- $(image_carte 0.85 0.04 -0.04 0.85 0 1.6 "$HIX" "$LOY")
set -- $(vers_ecran "$1" "$2")
HX=$1 HY=$2
poignee_dessinee() {
  capture poignees
  v=$(sonde "$IMG" compter 00FF00 $((HX - 7)) $((HY - 7)) 15 15)
  [ "$v" -ge 20 ]
}
attendre 30 poignee_dessinee || echec "no handle at $HX,$HY ($v green pixels)"
COINX=$((DX + DW - 1)) COINY=$((DY + DH - 1))
glisser $HX $HY $COINX $COINY 10
annoncer "Stopper les points, then Tracer contours2"
cliquer_panneau points
cliquer_panneau contours2
BOITE=""
boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU")
}
attendre 10 boite_ouverte || echec "no message within 10 s: the tracing was not refused"
titre=$(xdotool getwindowname "$BOITE")
[ "$titre" = "Erreur(Traceur IFS)" ] || echec "the window that opened is titled '$titre'"
capture refus
xdotool windowactivate --sync "$BOITE" key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the message stays after OK"
sleep 1
if boite_ouverte; then
  capture reste
  echec "'$(xdotool getwindowname "$BOITE")' is still open after the refusal"
fi
capture apres
bleus=$(sonde "$IMG" compter 0000FF $(zone_dessin) $(sauf_panneau))
[ "$bleus" -eq 0 ] || echec "$bleus blue pixels were drawn by a refused tracing"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
