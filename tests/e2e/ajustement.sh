#!/usr/bin/env bash
# "Fichier > Ajuster à une image…" (Ctrl+Shift+A): a letter's picture chosen
# in the dialog, fitted; within 15 s of the program's own CPU time (load
# cannot make it flaky) a new entry is current, drawn over the letter's faint
# underlay. Ctrl+Z takes the entry out again.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

TEINTE=23385A

convert -size 240x240 xc:white -fill black -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  -pointsize 220 -gravity center -annotate +0+0 A "$E2E_TMP/A.png" || echec "convert could not draw the letter"

# The program's CPU time, in clock ticks.
cpu() { awk '{print $14 + $15}' "/proc/$QUILVANE_PID/stat"; }
TICKS=$(getconf CLK_TCK)

fenetre_titree() {
  BOITE=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [ -n "$BOITE" ]
}

demarrer_x
lancer_quilvane
capture avant
cp "$IMG" "$E2E_TMP/avant.png"

annoncer "Ctrl+Shift+A, the letter's path typed into the dialog"
xdotool windowactivate --sync "$DESSIN" key ctrl+shift+a
BOITE=""
attendre 20 fenetre_titree "Ajuster à une image" || echec "no dialog after Ctrl+Shift+A"
sleep 0.5
capture dialogue
xdotool windowactivate --sync "$BOITE" type --delay 20 "$E2E_TMP/A.png"
xdotool key Return
attendre 10 fenetre_fermee "$BOITE" || echec "the file dialog stays after Return"
ancienne=$BOITE
choix_ouvert() { fenetre_titree "Ajuster à une image" && [ "$BOITE" != "$ancienne" ]; }
attendre 20 choix_ouvert || echec "no options dialog after the picture was chosen"
sleep 0.3
capture options
debut=$(cpu)
# Two seconds at most, so that the program's CPU time stays well inside the
# bound whatever its threads.
xdotool windowactivate --sync "$BOITE" key --clearmodifiers alt+d ctrl+a
xdotool type --delay 20 2
xdotool key Return

annoncer "a new entry drawn over the letter's underlay"
# The letter's tint and white points within it, the entry's name changed.
ajuste() {
  capture ajuste
  teinte=$(sonde "$IMG" compter $TEINTE $(zone_dessin) $(sauf_panneau))
  blancs=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  nom=$(sonde "$IMG" diff "$E2E_TMP/avant.png" $(champ_nom))
  [ "$teinte" -ge 2000 ] && [ "$blancs" -ge 2000 ] && [ "$nom" -gt 0 ]
}
while ! ajuste; do
  utilise=$(( ($(cpu) - debut) ))
  [ "$utilise" -le $((15 * TICKS)) ] ||
    echec "no fitted entry after 15 s of the program's CPU time ($teinte tinted pixels, $blancs white, name changed by $nom)"
  quilvane_vivant || echec "the program ended"
  sleep 0.3
done
annoncer "fitted in $(( ($(cpu) - debut) * 100 / TICKS ))/100 s of CPU"
# The points lie on the letter: most white points have tinted neighbours,
# measured as the white points inside the tint's bounding box.
set -- $(sonde "$IMG" boite $TEINTE $(zone_dessin) $(sauf_panneau))
bx=$1 by=$2 bw=$(($3 - $1 + 1)) bh=$(($4 - $2 + 1))
dedans=$(sonde "$IMG" compter FFFFFF $bx $by $bw $bh $(sauf_panneau))
[ $((dedans * 100)) -ge $((blancs * 95)) ] ||
  echec "only $dedans of $blancs white points lie over the letter's box"

annoncer "Ctrl+Z takes the entry out"
xdotool windowactivate --sync "$DESSIN" key ctrl+z
# The name is read in the panel: bring it back over the drawing.
xdotool windowactivate --sync "$PANNEAU"
retire() {
  capture annule
  [ "$(sonde "$IMG" diff "$E2E_TMP/avant.png" $(champ_nom))" -eq 0 ]
}
attendre 20 retire || echec "the entry's name is still shown 20 s after Ctrl+Z"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
