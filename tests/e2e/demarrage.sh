#!/usr/bin/env bash
# Start-up: a maximized black drawing window with the white points of
# "crystal", the panel in front; restored and maximized again it goes on
# drawing at its new sizes; both windows show the program's icon; closing it
# ends the program with status 0.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

[ "$DX" -le 10 ] && [ "$DY" -le 40 ] && [ "$DW" -ge 1900 ] && [ "$DH" -ge 1000 ] ||
  echec "the drawing window does not cover the screen: $DX,$DY ${DW}x$DH"

# Points accumulate frame after frame: wait until there are enough of them
# to judge the shape.
blancs() {
  capture demarrage
  n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
  [ "$n" -ge 3000 ]
}
attendre 60 blancs || echec "only $n white points after 60 s"
annoncer "$n white points"

# "crystal" lies within x -4.4..4.4, y 0..10.1 of its window.
dedans=$(sonde "$IMG" compter FFFFFF $(rect_monde -4.8 -0.4 4.8 10.5) $(sauf_panneau))
awk -v a="$dedans" -v n="$n" 'BEGIN { exit !(a >= 0.99 * n) }' ||
  echec "only $dedans of $n white points lie where crystal is"

autres=$(sonde "$IMG" autres 000000,FFFFFF $(zone_dessin) $(sauf_panneau))
[ "$autres" -eq 0 ] || echec "$autres pixels of the drawing area are neither black nor white"

# The panel stands in front: its client area shows its own colours, not the
# black surface and white points behind it.
panneau=$(sonde "$IMG" autres 000000,FFFFFF $PX $PY $PW $PH)
awk -v a="$panneau" -v t=$((PW * PH)) 'BEGIN { exit !(a >= 0.9 * t) }' ||
  echec "the panel is not in front ($panneau of $((PW * PH)) pixels are its own)"

# Both windows carry the program's own icon, at every size from 16 to 256
# pixels (the toolkit's default sets none).
for id in "$DESSIN" "$PANNEAU"; do
  icones=$(xprop -len 2000000 -id "$id" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
  for cote in 16 22 24 32 48 64 128 256; do
    grep -q "Icon ($cote x $cote)" <<<"$icones" || echec "window $id has no ${cote}x$cote icon (it has: $icones)"
  done
done
annoncer "both windows show the program's icon"

annoncer "restored and maximized again by double clicks on its title bar"
titre_double_clic() {
  set -- $(geometrie "$DESSIN")
  xdotool mousemove $(($1 + $3 / 2)) $(($2 - 9)) sleep 0.1 click --repeat 2 --delay 80 1
}
restauree() {
  set -- $(geometrie "$DESSIN")
  [ "$3" -lt 1000 ]
}
titre_double_clic
attendre 20 restauree || echec "the drawing window stays maximized"
points_dans_fenetre() {
  capture "$1"
  set -- $(geometrie "$DESSIN")
  n=$(sonde "$IMG" compter FFFFFF "$@")
  autres=$(sonde "$IMG" autres 000000,FFFFFF "$@")
  [ "$n" -ge "$MIN" ] && [ "$autres" -eq 0 ]
}
MIN=300
attendre 30 points_dans_fenetre restauree ||
  echec "the restored window shows $n white points, $autres other pixels"
annoncer "restored: $(geometrie "$DESSIN"), $n white points"
titre_double_clic
attendre 20 fenetres_pretes || echec "the drawing window is not maximized again"
MIN=3000
attendre 60 points_dans_fenetre remaximisee ||
  echec "the maximized window shows $n white points, $autres other pixels"
dedans=$(sonde "$IMG" compter FFFFFF $(rect_monde -4.8 -0.4 4.8 10.5))
[ "$dedans" -eq "$n" ] || echec "$((n - dedans)) white points lie outside crystal after the resizes"

annoncer "closing the drawing window through the window manager"
xdotool windowactivate --sync "$DESSIN" key alt+F4
statut=$(attendre_fin 30) || echec "the program still runs 30 s after its window was closed"
[ "$statut" -eq 0 ] || echec "the program ended with status $statut"
verifier_journal
echo "PASS"
