#!/usr/bin/env bash
# Affichage > Animation (Ctrl+Shift+M): crystal, then crystal zoomed in,
# added as two keys from the program, played in a loop in the drawing window (frames
# that change, mid-way ones unlike either key), stopped at the last key,
# then "Arrêter" gives the window back to the live fractal.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
dessine() {
  capture crystal
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "${n:-0}" -ge 20000 ]
}
attendre 60 dessine || echec "crystal not drawn: ${n:-0} white points"
CRYSTAL=$IMG

annoncer "the animation window by Ctrl+Shift+M"
xdotool windowactivate --sync "$DESSIN" key ctrl+shift+m
ANIM=""
fenetre_animation() {
  ANIM=$(xdotool search --onlyvisible --name '^Animation$' | head -n 1)
  [ -n "$ANIM" ]
}
attendre 20 fenetre_animation || echec "no animation window after Ctrl+Shift+M"
# Away from the panel, whose buttons the scenario clicks.
xdotool windowmove --sync "$ANIM" 1100 600
sleep 0.5
set -- $(geometrie "$ANIM")
SAUF="$(sauf_panneau) sauf $(($1 - 8)) $(($2 - 32)) $(($3 + 16)) $(($4 + 40))"

annoncer "two keys: crystal at 0 s, zoomed in at 1 s"
xdotool windowactivate --sync "$ANIM" key alt+j
sleep 0.5

# Three notches of the wheel in, about the crystal's centre.
xdotool mousemove $((DX + DW / 2)) $((DY + DH / 2)) sleep 0.2 click 4 sleep 0.2 click 4 sleep 0.2 click 4
sleep 1
xdotool windowactivate --sync "$ANIM" key alt+j
sleep 0.5
capture cles
cp "$IMG" "$E2E_SHOTS/fenetre-animation.png"

annoncer "played in a loop: the frames change"
xdotool windowactivate --sync "$ANIM" key alt+o key alt+l
# Screenshots kept each time the drawing changed from the last one kept.
PRECEDENTE=""
MILIEUX=()
images_changent() {
  capture essai
  if [ -z "$PRECEDENTE" ] || [ "$(sonde "$IMG" diff "$PRECEDENTE" $(zone_dessin) $SAUF)" -ge 200 ]; then
    PRECEDENTE="$E2E_SHOTS/lecture${#MILIEUX[@]}.png"
    cp "$IMG" "$PRECEDENTE"
    MILIEUX+=("$PRECEDENTE")
  fi
  [ "${#MILIEUX[@]}" -ge 4 ]
}
attendre 60 images_changent || echec "playback showed only ${#MILIEUX[@]} different frames"

annoncer "the loop turned off, playback stops on the last key"
xdotool windowactivate --sync "$ANIM" key alt+o
immobile() {
  capture fin1
  sleep 0.5
  capture fin2
  [ "$(sonde "$E2E_SHOTS/fin1.png" diff "$E2E_SHOTS/fin2.png" $(zone_dessin) $SAUF)" -eq 0 ]
}
attendre 30 immobile || echec "playback did not stop at the end"
FIN="$E2E_SHOTS/fin2.png"
milieu_different=0
for m in "${MILIEUX[@]}"; do
  a=$(sonde "$m" diff "$FIN" $(zone_dessin) $SAUF)
  b=$(sonde "$m" diff "$CRYSTAL" $(zone_dessin) $SAUF)
  [ "${a:-0}" -ge 200 ] && [ "${b:-0}" -ge 200 ] && milieu_different=1
done
[ "$milieu_different" -eq 1 ] || echec "no mid-way frame differs from both keys"

annoncer "Arrêter gives the window back to the fractal"
xdotool windowactivate --sync "$ANIM" key alt+r
vivant() {
  capture vivant1
  sleep 0.3
  capture vivant2
  [ "$(sonde "$E2E_SHOTS/vivant1.png" diff "$E2E_SHOTS/vivant2.png" $(zone_dessin) $SAUF)" -gt 0 ]
}
attendre 30 vivant || echec "the chaos game did not resume after Arrêter"
exit 0
