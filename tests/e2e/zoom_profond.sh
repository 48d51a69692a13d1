#!/usr/bin/env bash
# A deep view fills in at once: 20 wheel notches into crystal (86.7 times),
# and after 2 s of the program's own time the view holds at least 90 % of
# the white points that a run four times as long gives there. The time is the program's
# CPU time, not the wall clock: on a loaded machine the program simply gets
# its two seconds later, and the check does not depend on the load.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

demarrer_x
lancer_quilvane
annoncer "drawing window $DX,$DY ${DW}x$DH"
attendre_fractale crystal -10 -2 10 13

blancs() {
  sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau)
}

annoncer "20 wheel notches over crystal"
set -- $(vers_ecran 0.2 7.8)
xdotool mousemove "$1" "$2" sleep 0.3
debut=$(temps_cpu)
xdotool click --repeat 20 --delay 5 4
attendre 120 cpu_depuis "$debut" 2 || echec "the program got no 2 s of CPU in 2 minutes"
capture deux_secondes
n2=$(blancs)
annoncer "after 2 s of the program's time: $n2 white"

# The long run: 6 s more of the program's time, four times as long.
attendre 180 cpu_depuis "$debut" 8 || echec "the program got no 8 s of CPU in 3 minutes"
capture long
long=$(blancs)
annoncer "long run: $long white"
[ "$long" -ge 20000 ] || echec "only $long white points in the zoomed view"
awk -v a="$n2" -v b="$long" 'BEGIN { exit !(a >= 0.9 * b) }' ||
  echec "after 2 s the view held $n2 white points, under 90 % of the $long of a long run"

quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
