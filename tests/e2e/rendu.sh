#!/usr/bin/env bash
# quilvane render with no display: the same bytes whatever the threads and
# the path (QUILVANE_CHEMIN), a
# picture that renders again from its own embedded fractal, a named entry
# of a file, a window deep in the attractor, 16-bit output in bands, each wrong argument's message and
# status with nothing written, Ctrl+C with nothing written, and --help with
# its memory figures. Posters beyond memory: rendu_bandes.sh.

. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
D="$E2E_TMP/rendu"
mkdir -p "$D"
cd "$D" || exit 1

# rendre ARGS...: the program's status in STATUT, its stderr in ERR.
rendre() {
  "$QUILVANE" render "$@" 2>"$D/err" >"$D/out"
  STATUT=$?
  ERR=$(cat "$D/err")
  cat "$D/err" >>"$E2E_SHOTS/rendu.log"
}

annoncer "the same bytes on 1 and 2 threads, and on the scalar path"
rendre fern -o un.png --size 160x90 --points 3e6 --threads 1 --quiet
[ "$STATUT" -eq 0 ] || echec "fern on 1 thread: status $STATUT ($ERR)"
rendre FERN -o deux.png --size 160x90 --points 3e6 --threads 2
[ "$STATUT" -eq 0 ] || echec "fern on 2 threads: status $STATUT ($ERR)"
echo "$ERR" | grep -q "3 000 000 points" || echec "no summary line: $ERR"
cmp -s un.png deux.png || echec "1 and 2 threads gave different files"
QUILVANE_CHEMIN=scalaire rendre fern -o scalaire.png --size 160x90 --points 3e6 --quiet
[ "$STATUT" -eq 0 ] || echec "fern on the scalar path: status $STATUT ($ERR)"
cmp -s un.png scalaire.png || echec "the scalar path and the processor's widest gave different files"
lit=$(sonde un.png autres 000000 0 0 160 90)
[ "$lit" -ge 200 ] || echec "only $lit pixels lit in the fern"
cp un.png "$E2E_SHOTS/fern-160x90.png"

annoncer "the picture's own fractal renders it again"
rendre un.png -o encore.png --size 160x90 --points 3e6 --quiet
[ "$STATUT" -eq 0 ] || echec "rendering the PNG: status $STATUT ($ERR)"
cmp -s un.png encore.png || echec "the embedded fractal did not render the same picture"

annoncer "an entry of a file, by name, in colour and supersampled"
cat >deux.ifs <<'IFS'
premiere {
  0.5 0 0 0.5 0 0 0.5
  0.5 0 0 0.5 1 0 0.5
}
sierpinski {
  0.5 0 0 0.5 0 0 0.34
  0.5 0 0 0.5 1 0 0.33
  0.5 0 0 0.5 0.5 0.8 0.33
}
mauvaise {
  0.5 0 0
}
IFS
rendre deux.ifs:SIERPINSKI -o s.png --size 120x100 --points 2e6 --colour maps --supersample 2
[ "$STATUT" -eq 0 ] || echec "deux.ifs:sierpinski: status $STATUT ($ERR)"
! echo "$ERR" | grep -q mauvaise || echec "rendering one entry told of another: $ERR"
couleurs=$(sonde s.png couleurs 0 0 120 100 | wc -l)
[ "$couleurs" -ge 5 ] || echec "the colour render has $couleurs colours"
cp s.png "$E2E_SHOTS/sierpinski.png"

annoncer "a window 1000 times closer lands its points in the picture"
# The plain game would put some 1 point in 60000 in this corner of the
# triangle: some thirty points; the pieces that meet it light thousands.
rendre deux.ifs:sierpinski -o coin1.png --size 160x128 --points 2e6 --window 0 0.002 0 0.0016 --threads 1 --quiet
[ "$STATUT" -eq 0 ] || echec "the corner on 1 thread: status $STATUT ($ERR)"
rendre deux.ifs:sierpinski -o coin2.png --size 160x128 --points 2e6 --window 0 0.002 0 0.0016 --threads 2 --quiet
[ "$STATUT" -eq 0 ] || echec "the corner on 2 threads: status $STATUT ($ERR)"
cmp -s coin1.png coin2.png || echec "the corner differs on 1 and 2 threads"
lit=$(sonde coin1.png autres 000000 0 0 160 128)
[ "$lit" -ge 2000 ] || echec "only $lit pixels lit in the corner"
cp coin1.png "$E2E_SHOTS/sierpinski-coin.png"

annoncer "a 3D entry, unturned and turned a quarter turn about x"
cat >espace.ifs <<'IFS'
Tétraèdre (3D) {
  .5 0 0 0 .5 0 0 0 .5  0 0 0  .25
  .5 0 0 0 .5 0 0 0 .5  1 0 0  .25
  .5 0 0 0 .5 0 0 0 .5  0 1 0  .25
  .5 0 0 0 .5 0 0 0 .5  0 0 2  .25
}
IFS
rendre espace.ifs -o face.png --size 120x90 --points 4e5 --shading flat --quiet
[ "$STATUT" -eq 0 ] || echec "the 3D entry: status $STATUT ($ERR)"
rendre espace.ifs -o quart.png --size 120x90 --points 4e5 --shading flat --rotate 90,0,0 --quiet
[ "$STATUT" -eq 0 ] || echec "the 3D entry turned: status $STATUT ($ERR)"
for image in face quart; do
  lit=$(sonde $image.png autres 000000 0 0 120 90)
  [ "$lit" -ge 300 ] || echec "only $lit pixels lit in $image.png"
  cp $image.png "$E2E_SHOTS/espace-$image.png"
done
! cmp -s face.png quart.png || echec "--rotate changed nothing"
# In bands within --memory, 16 bits: the same bytes as drawn whole.
rendre espace.ifs -o bandes.png --size 120x90 --points 1e5 --rotate 30,20,0 --depth 16 --memory 16K --quiet
[ "$STATUT" -eq 0 ] || echec "the 3D entry in bands: status $STATUT ($ERR)"
rendre espace.ifs -o entiere.png --size 120x90 --points 1e5 --rotate 30,20,0 --depth 16 --quiet
[ "$STATUT" -eq 0 ] || echec "the 3D entry whole: status $STATUT ($ERR)"
cmp -s bandes.png entiere.png || echec "the 3D entry in bands differs from the one drawn whole"

annoncer "wrong arguments: one line, the status, nothing written"
convert -size 8x8 xc:black sans-texte.png
while IFS='|' read -r attendu message arguments; do
  # shellcheck disable=SC2086
  rendre $arguments
  [ "$STATUT" -eq "$attendu" ] || echec "render $arguments: status $STATUT, not $attendu ($ERR)"
  echo "$ERR" | head -n 1 | grep -q "$message" || echec "render $arguments: « $ERR »"
  [ ! -e cible.png ] || echec "render $arguments wrote cible.png"
done <<'CAS'
2|option inconnue « --bogus »|fern -o cible.png --bogus
2|valeur manquante après « --size »|fern -o cible.png --size
2|taille invalide|fern -o cible.png --size 0x10
2|taille invalide|fern -o cible.png --size 100000x10
2|taille invalide « 65536x10 » : attendu LARGEURxHAUTEUR, de 1 à 65535|fern -o cible.png --size 65536x10
2|mémoire invalide « beaucoup »|fern -o cible.png --memory beaucoup
2|profondeur invalide « 12 »|fern -o cible.png --depth 12
2|nombre de points invalide|fern -o cible.png --points beaucoup
2|ombrage inconnu|fern -o cible.png --shading gras
2|fenêtre invalide|fern -o cible.png --window 1 0 0 1
2|« -inf » n'est pas un nombre fini|fern -o cible.png --window -inf inf -1 1
2|rotation invalide « 1,2 »|espace.ifs -o cible.png --rotate 1,2
2|ne vaut que pour une fractale 3D|fern -o cible.png --rotate 10,0,0
2|où écrire l'image|fern
2|quelle fractale|-o cible.png
1|fractale inconnue « nulle »|nulle -o cible.png
1|impossible de lire « absent.ifs » : fichier introuvable|absent.ifs -o cible.png
1|n'a pas de fractale « autre »|deux.ifs:autre -o cible.png
1|entrée « mauvaise » : 3 nombres sur cette ligne|deux.ifs:mauvaise -o cible.png
1|ne porte aucune fractale|sans-texte.png -o cible.png
1|impossible d'écrire dans|fern -o dossier-absent/cible.png
1|mémoire insuffisante : 1 Mio ne suffit pas|fern -o cible.png --size 65535x65535 --supersample 16 --memory 1M
CAS

annoncer "16 bits per channel, in bands too, and the fractal carried"
rendre dragon -o seize.png --size 200x150 --points 2e6 --colour maps --depth 16 --memory 300K
[ "$STATUT" -eq 0 ] || echec "--depth 16: status $STATUT ($ERR)"
[ "$(identify -format %z seize.png)" = 16 ] || echec "seize.png is not 16-bit"
rendre seize.png -o seize2.png --size 200x150 --points 2e6 --colour maps --depth 16 -q
cmp -s seize.png seize2.png || echec "the 16-bit picture did not render again from its own fractal"

annoncer "Ctrl+C stops and writes nothing"
"$QUILVANE" render dragon -o long.png --size 200x200 --points 1e12 2>"$D/err" &
pid=$!
# Once the render catches SIGINT (its mask of caught signals, bit 2).
attrape_int() {
  local masque
  masque=$(awk '/^SigCgt:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  [ -n "$masque" ] && [ $((0x$masque & 2)) -ne 0 ]
}
attendre 60 attrape_int || echec "the render did not catch SIGINT within 60 s"
kill -INT "$pid"
wait "$pid"
STATUT=$?
[ "$STATUT" -eq 130 ] || echec "after Ctrl+C: status $STATUT"
[ -z "$(ls -A | grep -v -e '\.png$' -e '\.ifs$' -e '^err$' -e '^out$')" ] || echec "left behind: $(ls -A)"
[ ! -e long.png ] || echec "long.png written after Ctrl+C"
grep -q "interrompu" "$D/err" || echec "no word of the interruption: $(cat "$D/err")"

annoncer "--help tells the memory a size needs"
rendre --help --size 16384x16384 --threads 2
[ "$STATUT" -eq 0 ] || echec "--help: status $STATUT"
grep -q "16384x16384 : 1.1 Gio" "$D/out" || echec "no memory figure in --help: $(cat "$D/out")"

annoncer "done"
