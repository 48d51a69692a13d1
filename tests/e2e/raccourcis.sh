#!/usr/bin/env bash
# The menu's shortcuts wherever the focus is: at start the panel's "n°"
# spin box has the keyboard, and a click on the drawing window brings the
# panel forward with the focus there again. From there, Home after a wheel
# zoom brings the entry's view back, Ctrl+E opens the export dialog, Ctrl+Z
# undoes a new fractal. Nothing is clicked on the panel in between.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

# Crystal's box on the screen, from a first screenshot: X0 Y0 X1 Y1.
premiere() {
  capture depart
  set -- $(sonde "$IMG" boite FFFFFF $(zone_dessin) $(sauf_panneau))
  X0=$1 Y0=$2 X1=$3 Y1=$4
  [ "${5:-0}" -ge 3000 ]
}
attendre 30 premiere || echec "crystal is not drawn"
annoncer "crystal within $X0,$Y0 .. $X1,$Y1"
# The white points' box of a new screenshot NAME, in B0 B1 B2 B3 (x0 y0
# x1 y1) and BN (their number): one probe a try.
boite_blanche() {
  capture "$1"
  set -- $(sonde "$IMG" boite FFFFFF $(zone_dessin) $(sauf_panneau)) 0 0 0 0 0
  B0=$1 B1=$2 B2=$3 B3=$4 BN=$5
}
# Points beyond crystal's box (2 pixels of margin).
deborde() {
  boite_blanche "$1"
  deborde_deja
}
# Crystal alone again: a cleared surface, every point within its box.
cristal_seul() {
  boite_blanche "$1"
  [ "$BN" -ge 2000 ] && ! deborde_deja
}
deborde_deja() {
  [ "$B0" -lt $((X0 - 2)) ] || [ "$B1" -lt $((Y0 - 2)) ] || [ "$B2" -gt $((X1 + 2)) ] || [ "$B3" -gt $((Y1 + 2)) ]
}
# The window that has the keyboard is the panel.
panneau_actif() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$PANNEAU" ]
}

essayer_raccourcis() {
  local quand=$1
  attendre 10 panneau_actif || echec "$quand: the panel is not the active window"

  annoncer "$quand: a wheel notch over the drawing window, then Home"
  xdotool mousemove $(((X0 + X1) / 2)) $(((Y0 + Y1) / 2)) sleep 0.2 click 4
  attendre 30 deborde "zoom-$quand" || echec "$quand: the wheel did not zoom"
  xdotool key Home
  attendre 30 cristal_seul "origine-$quand" || echec "$quand: Home did not bring the view back"

  annoncer "$quand: Ctrl+E opens the export dialog"
  xdotool key ctrl+e
  BOITE=""
  boite_ouverte() { BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU"); }
  attendre 10 boite_ouverte || echec "$quand: no dialog after Ctrl+E"
  [ "$(xdotool getwindowname "$BOITE")" = "Exporter l'image" ] ||
    echec "$quand: the window is titled '$(xdotool getwindowname "$BOITE")'"
  xdotool key Escape
  attendre 10 fenetre_fermee "$BOITE" || echec "$quand: the dialog stays after Escape"
  attendre 10 panneau_actif || echec "$quand: the panel is not active after the dialog"

  annoncer "$quand: Ctrl+N, then Ctrl+Z"
  xdotool key ctrl+n
  attendre 30 deborde "nouvelle-$quand" || echec "$quand: no new fractal after Ctrl+N"
  xdotool key ctrl+z
  attendre 30 cristal_seul "annulee-$quand" || echec "$quand: Ctrl+Z did not undo the new fractal"
}

essayer_raccourcis "au-demarrage"

annoncer "a click on the drawing window: the panel comes forward"
cliquer_dessin 20 $((DH - 20))
essayer_raccourcis "apres-un-clic"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
