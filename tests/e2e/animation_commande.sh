#!/usr/bin/env bash
# quilvane animate with no display: a morph of two entries into an MP4,
# PNG frames by ranges equal to the whole and joined into a film, a .anim
# file, and each wrong input's French message, status 2 and nothing written.

. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
D="$E2E_TMP/animation"
mkdir -p "$D"
cd "$D" || exit 1

# animer ARGS...: the program's status in STATUT, its stderr in ERR.
animer() {
  "$QUILVANE" animate "$@" 2>"$D/err" >"$D/out"
  STATUT=$?
  ERR=$(cat "$D/err")
  cat "$D/err" >>"$E2E_SHOTS/animation.log"
}

annoncer "two entries morphed into an MP4"
animer fern dragon -o morph.mp4 --duration 1 --fps 4 --size 64x48 --points 1e5
[ "$STATUT" -eq 0 ] || echec "morph.mp4: status $STATUT ($ERR)"
[ -s morph.mp4 ] || echec "no morph.mp4"
echo "$ERR" | grep -q "4 image(s)" || echec "no summary: $ERR"

annoncer "frames by ranges are the bytes of the whole, and join into a film"
mkdir tout plages
animer fern dragon -o tout/%04d.png --duration 1 --fps 4 --size 64x48 --points 1e5 --threads 2
[ "$STATUT" -eq 0 ] || echec "all frames: status $STATUT ($ERR)"
for plage in 1-2 3-3 4-4; do
  animer fern dragon -o plages/%04d.png --duration 1 --fps 4 --size 64x48 --points 1e5 --threads 1 --frames $plage
  [ "$STATUT" -eq 0 ] || echec "frames $plage: status $STATUT ($ERR)"
done
for i in 0001 0002 0003 0004; do
  cmp -s tout/$i.png plages/$i.png || echec "frame $i differs when rendered by ranges"
done
cmp -s tout/0002.png tout/0003.png && echec "frames 2 and 3 are the same: nothing moved"
cp tout/0002.png "$E2E_SHOTS/image-0002.png"
animer --join 'plages/%04d.png' -o joint.webm --fps 4
[ "$STATUT" -eq 0 ] || echec "join: status $STATUT ($ERR)"
echo "$ERR" | grep -q "4 image(s)" || echec "the join did not take 4 frames: $ERR"

annoncer "an animation file"
cat >boucle.anim <<'ANIM'
quilvane-animation 1
# Sierpinski's triangle turning on itself
images-par-seconde 3
boucle oui
cle 1
temps 0
fenetre -0.2 1.2 -0.2 1
transfo 0.5 0 0 0.5 0 0 0.34
transfo 0.5 0 0 0.5 0.5 0 0.33
transfo 0.5 0 0 0.5 0.25 0.43 0.33
cle 2
temps 1
fenetre -0.2 1.2 -0.2 1
transfo -0.5 0 0 -0.5 0.5 0.43 0.34
transfo 0.5 0 0 0.5 0.5 0 0.33
transfo 0.5 0 0 0.5 0.25 0.43 0.33
ANIM
animer boucle.anim -o boucle.gif --size 64x48 --points 1e5 --motion-blur 3
[ "$STATUT" -eq 0 ] || echec "boucle.gif: status $STATUT ($ERR)"
echo "$ERR" | grep -q "6 image(s)" || echec "a 2 s loop at 3 frames a second is not 6 frames: $ERR"

annoncer "wrong input: a French message naming it, status 2, nothing written"
sed 's/^temps 1$/temps nan/' boucle.anim >nan.anim
sed 's/^transfo 0.5 0 0 0.5 0.5 0 0.33$/transfo 1.5 0 0 0.5 0.5 0 0.33/' boucle.anim >grande.anim
while IFS='|' read -r attendu args; do
  # shellcheck disable=SC2086
  animer $args
  [ "$STATUT" -eq 2 ] || echec "$args: status $STATUT, not 2 ($ERR)"
  echo "$ERR" | grep -qF -- "$attendu" || echec "$args: no « $attendu » in: $ERR"
  [ ! -e x.mp4 ] && [ ! -e absent ] || echec "$args wrote something"
done <<'CAS'
--fps|boucle.anim -o x.mp4 --fps 0
ligne 12, clé 2 : « temps »|nan.anim -o x.mp4
clé 1, transformation 2 : elle ne contracte pas|grande.anim -o x.mp4
--frames 7-7|boucle.anim -o x.mp4 --frames 7-7
dossier absent|boucle.anim -o absent/x.mp4
.mp4 (H.264)|boucle.anim -o x.avi
paires|boucle.anim -o x.mp4 --size 63x48
--duration|fern dragon -o x.mp4
--motion-blur|boucle.anim -o x.mp4 --motion-blur 0
clé 2 « nulle »|fern nulle -o x.mp4 --duration 2
CAS
ls -A | grep -q '^\.quilvane' && echec "a temporary file was left"

annoncer "--help"
animer --help
[ "$STATUT" -eq 0 ] && grep -q -- "--motion-blur" out || echec "--help: $STATUT"
exit 0
