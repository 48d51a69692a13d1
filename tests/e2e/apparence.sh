#!/usr/bin/env bash
# quilvane render with a look, no display: a palette and colour that flows
# give a picture in colour that renders again from its own fractal (the look
# travels with it); a file's look is used; GIMP files by path; wrong values
# and damaged palettes give their message, status 2 and nothing written.

. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
D="$E2E_TMP/apparence"
mkdir -p "$D"
cd "$D" || exit 1

rendre() {
  "$QUILVANE" render "$@" 2>"$D/err" >"$D/out"
  STATUT=$?
  ERR=$(cat "$D/err")
  cat "$D/err" >>"$E2E_SHOTS/apparence.log"
}

annoncer "a palette and colour that flows"
rendre triangle -o ocean.png --size 200x160 --points 4e6 --palette Océan --colour-speed 0.3 --quiet
[ "$STATUT" -eq 0 ] || echec "status $STATUT ($ERR)"
couleurs=$(sonde ocean.png couleurs 0 0 200 160 | wc -l)
[ "$couleurs" -ge 10 ] || echec "only $couleurs colours"
cp ocean.png "$E2E_SHOTS/triangle-ocean.png"

annoncer "the picture's own fractal, with its look, renders it again"
rendre ocean.png -o encore.png --size 200x160 --points 4e6 --quiet
[ "$STATUT" -eq 0 ] || echec "rendering the PNG: status $STATUT ($ERR)"
cmp -s ocean.png encore.png || echec "the look did not travel with the picture"

annoncer "a file's look, and an option over it"
cat >look.ifs <<'IFS'
; quilvane-apparence: fond=#ffffff palette=Encre
clair {
  0.5 0 0 0.5 0 0 0.34
  0.5 0 0 0.5 1 0 0.33
  0.5 0 0 0.5 0.5 0.8 0.33
}
IFS
rendre look.ifs -o clair.png --size 100x80 --points 1e6 --quiet
[ "$STATUT" -eq 0 ] || echec "look.ifs: status $STATUT ($ERR)"
[ "$(sonde clair.png pixel 0 0)" = FFFFFF ] || echec "the file's white background is $(sonde clair.png pixel 0 0)"
rendre look.ifs -o noir.png --size 100x80 --points 1e6 --background '#000000' --quiet
[ "$(sonde noir.png pixel 0 0)" = 000000 ] || echec "--background did not override the file's look"

annoncer "a GIMP gradient by path"
cat >bleu.ggr <<'GGR'
GIMP Gradient
Name: Bleu
1
0.000000 0.500000 1.000000 0.0 0.0 0.2 1.0 0.6 0.8 1.0 1.0 0 0
GGR
rendre triangle -o bleu.png --size 100x80 --points 1e6 --palette bleu.ggr --quiet
[ "$STATUT" -eq 0 ] || echec "bleu.ggr: status $STATUT ($ERR)"

annoncer "wrong values and damaged palettes"
printf 'GIMP Gradient\n1\n0 0.5 1 0 0 0 1 7.5 1 1 1 0 0\n' >abime.ggr
for cas in "--gamma 99|gamma : « 99 » hors de 0.1 à 10" \
  "--colour-speed -1|vitesse : « -1 » hors de 0 à 1" \
  "--background rouge|« rouge » n'est pas une couleur" \
  "--palette Nulle|palette inconnue : « Nulle »" \
  "--palette abime.ggr|« 7.5 » n'est pas une valeur entre 0 et 1"; do
  option=${cas%%|*}
  attendu=${cas#*|}
  # shellcheck disable=SC2086
  rendre triangle -o faux.png --size 50x40 --points 1e5 $option
  [ "$STATUT" -eq 2 ] || echec "$option: status $STATUT ($ERR)"
  echo "$ERR" | grep -qF "$attendu" || echec "$option: $ERR"
  [ ! -e faux.png ] || echec "$option wrote a picture"
done

echo "PASS"
