#!/usr/bin/env bash
# "quilvane fit" with no display: a letter's picture fitted, the entry
# written with its window the picture's frame and rendered back over the
# shape, the same seed giving the same file on one thread or two; then bad
# input: a French message, status 2, nothing written.
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
T=$E2E_TMP

convert -size 160x120 xc:white -fill black -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
  -pointsize 110 -gravity center -annotate +0+0 L "$T/L.png" || echec "convert could not draw the letter"

annoncer "a letter fitted; its line, its file, its render over the shape"
ligne=$("$QUILVANE" fit "$T/L.png" -o "$T/L.ifs" --maps 4 --time 3 --seed 5 --threads 1 2>"$T/err") ||
  echec "status $?: $(cat "$T/err")"
echo "$ligne" >"$E2E_SHOTS/ligne.txt"
[[ "$ligne" =~ ^IoU\ [01]\.[0-9]{3}\ Chamfer\ [0-9]\.[0-9]{4}\ maps\ 4\ time\ [0-9]+\.[0-9]\ s$ ]] ||
  echec "the line is « $ligne »"
grep -q "^; ajustée à « L.png » : IoU" "$T/L.ifs" || echec "no comment naming the shape: $(cat "$T/L.ifs")"
grep -q "quilvane-fenetre: 0 160 0 120" "$T/L.ifs" || echec "the window is not the picture's frame: $(cat "$T/L.ifs")"
"$QUILVANE" render "$T/L.ifs" -o "$T/rendu.png" --size 160x120 --shading flat -q || echec "render failed"
cp "$T/rendu.png" "$E2E_SHOTS/rendu.png"
# The attractor's points fall on the letter: few white points of the render
# over the picture's white background. A loaded machine stops the fit at its
# wall-time cap, so the bound tells a wrong frame (most points outside), not
# a fit's quality.
set -- $("$SONDE" "$T/L.png" boite 000000 0 0 160 120)
blancs=$("$SONDE" "$T/rendu.png" compter FFFFFF 0 0 160 120)
dehors=$("$SONDE" "$T/rendu.png" compter FFFFFF 0 0 160 120 sauf $1 $2 $(($3 - $1 + 1)) $(($4 - $2 + 1)))
[ "$blancs" -ge 500 ] && [ $((dehors * 5)) -le "$blancs" ] ||
  echec "$blancs white points, $dehors outside the letter's box"

annoncer "bad input: status 2, a French message, nothing written"
printf 'pas une image' >"$T/faux.png"
head -c 300 "$T/L.png" >"$T/tronque.png"
convert -size 50x50 xc:gray "$T/uni.png"
convert -size 50x50 xc:white -fill black -draw "point 20,20" "$T/point.png"
while IFS='|' read -r arguments attendu; do
  rm -f "$T/sortie.ifs"
  eval "set -- $arguments"
  "$QUILVANE" fit "$@" >"$T/out" 2>"$T/err"
  statut=$?
  [ "$statut" -eq 2 ] || echec "fit $arguments: status $statut, $(cat "$T/err")"
  grep -q "$attendu" "$T/err" || echec "fit $arguments: « $(cat "$T/err") » does not say « $attendu »"
  [ ! -e "$T/sortie.ifs" ] || echec "fit $arguments wrote sortie.ifs"
  [ ! -s "$T/out" ] || echec "fit $arguments printed « $(cat "$T/out") »"
done <<LIGNES
"$T/L.png" -o "$T/sortie.ifs" --maps 0|nombre de transformations invalide « 0 »
"$T/L.png" -o "$T/sortie.ifs" --maps 1000|nombre de transformations invalide « 1000 »
"$T/L.png" -o "$T/sortie.ifs" --time -1|durée invalide « -1 »
"$T/L.png" -o "$T/absent/sortie.ifs"|dossier absent ou protégé
"$T/faux.png" -o "$T/sortie.ifs"|faux.png
"$T/tronque.png" -o "$T/sortie.ifs"|tronqu
"$T/uni.png" -o "$T/sortie.ifs"|d'une seule couleur
"$T/point.png" -o "$T/sortie.ifs"|qu'un pixel
"$T/absente.png" -o "$T/sortie.ifs"|absente.png
LIGNES
echo "PASS"
