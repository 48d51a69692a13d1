#!/usr/bin/env bash
# The view and the rest: with the points stopped an idle program costs
# (almost) no CPU; a wheel notch over the attractor zooms in (a new picture,
# the points running again); Home ("Vue d'origine") brings the starting
# picture back, both drawn until full (judged on the program's own work,
# so that the load of the machine does not matter). The CPU use with the
# points running is reported too.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH, panel $PX,$PY ${PW}x$PH"

# cpu_sur SECONDS: the program's CPU time over that many seconds, in seconds.
cpu_sur() {
  local a b
  a=$(temps_cpu)
  sleep "$1"
  b=$(temps_cpu)
  awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f\n", (b - a) / hz }'
}
# blancs: white pixels of the last screenshot in the drawing window.
blancs() {
  sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau)
}
# stopper NAME: stops the points; NAME is the screenshot once the picture
# no longer changes.
stopper() {
  cliquer_panneau points
  attendre_immobile "$1" 30
}

annoncer "crystal drawn until full, then the points stopped"
attendre_fractale crystal -10 -2 10 13
actif=$(cpu_sur 5)
annoncer "CPU with the points running: $actif s in 5 s"
attendre_plein plein-depart 180
stopper depart
DEPART=$IMG
n_depart=$(blancs)
[ "$n_depart" -ge 3000 ] || echec "only $n_depart white points at the start"

annoncer "at rest: CPU time over 5 s"
repos=$(cpu_sur 5)
annoncer "CPU with the points stopped: $repos s in 5 s"
awk -v c="$repos" 'BEGIN { exit !(c < 0.5) }' || echec "an idle program used $repos s of CPU in 5 s"
capture repos
change=$(sonde "$IMG" diff "$DEPART" $(zone_dessin) $(sauf_panneau))
[ "$change" -eq 0 ] || echec "$change pixels changed at rest"

annoncer "a wheel notch over the attractor"
set -- $(vers_ecran 0 5)
xdotool mousemove "$1" "$2" sleep 0.2 click 4
zoome() {
  capture zoom
  change=$(sonde "$IMG" diff "$DEPART" $(zone_dessin) $(sauf_panneau))
  awk -v c="$change" -v n="$n_depart" 'BEGIN { exit !(c >= 0.3 * n) }'
}
attendre 60 zoome || echec "the zoom changed only $change pixels"
stopper zoom
ZOOM=$IMG
change=$(sonde "$IMG" diff "$DEPART" $(zone_dessin) $(sauf_panneau))
annoncer "$change pixels changed, $(blancs) white"
awk -v c="$change" -v n="$n_depart" 'BEGIN { exit !(c >= 0.3 * n) }' ||
  echec "the zoom changed only $change pixels"
# The point under the cursor kept its place: the picture is the start's,
# 1.25 times larger about it (so its white points there are about as many).

annoncer "Home: back to the entry's window"
xdotool key Home
# Drawn again until full, as the start was: then the two pictures are
# alike.
revenue() {
  capture origine
  n=$(blancs)
  quitte=$(sonde "$IMG" diff "$ZOOM" $(zone_dessin) $(sauf_panneau))
  [ "$n" -ge $((n_depart * 9 / 10)) ] && awk -v c="$quitte" -v n="$n_depart" 'BEGIN { exit !(c >= 0.3 * n) }'
}
attendre 60 revenue || echec "Home: $n white points against $n_depart, $quitte pixels changed from the zoom"
attendre_plein plein-origine 180
stopper origine
change=$(sonde "$IMG" diff "$DEPART" $(zone_dessin) $(sauf_panneau))
n=$(blancs)
annoncer "$change pixels differ from the start, $n white against $n_depart"
awk -v c="$change" -v n="$n_depart" 'BEGIN { exit !(c <= 0.1 * n) }' ||
  echec "Home did not bring the starting picture back ($change pixels differ)"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
