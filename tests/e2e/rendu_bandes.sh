#!/usr/bin/env bash
# quilvane render with no display, a poster far beyond the memory allowed:
# drawn in bands within --memory (its peak resident memory measured), the
# same bytes as the poster drawn whole.

. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
D="$E2E_TMP/rendu_bandes"
mkdir -p "$D"
cd "$D" || exit 1

annoncer "a poster in bands within --memory is the picture drawn whole"
# The program's own peak (its libraries, the sanitizers' shadow) from a
# tiny render; the poster may add no more than --memory to it. No
# quarantine: freed blocks would stay resident and count against it.
pic() { /usr/bin/time -f %M -o "$D/rss" "$QUILVANE" render "$@" 2>"$D/err"; STATUT=$?; ERR=$(cat "$D/err"); }
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0:thread_local_quarantine_size_kb=0
pic fern -o petit.png --size 16x16 --points 1e6 -q
base=$(cat "$D/rss")
pic fern -o bandes.png --size 16384x8192 --points 4e6 --shading flat --memory 32M
[ "$STATUT" -eq 0 ] || echec "16384x8192 in 32M: status $STATUT ($ERR)"
echo "$ERR" | grep -q "bandes de" || echec "no word of the bands: $ERR"
pic_kio=$(( $(cat "$D/rss") - base ))
echo "peak over the base: $pic_kio KiB (base $base KiB)" >>"$E2E_SHOTS/rendu_bandes.log"
[ "$pic_kio" -le 32768 ] || echec "the poster took $pic_kio KiB over the program's own, beyond 32M"
pic fern -o entier.png --size 16384x8192 --points 4e6 --shading flat -q
[ "$STATUT" -eq 0 ] || echec "16384x8192 whole: status $STATUT ($ERR)"
cmp -s bandes.png entier.png || echec "the poster in bands differs from the one drawn whole"
# Its header, read without decoding 128 million pixels: width, height, depth.
[ "$(od -An -tu1 -j16 -N9 bandes.png | tr -s ' ')" = " 0 0 64 0 0 0 32 0 8" ] ||
  echec "the poster's header is not 16384x8192, 8 bits: $(od -An -tu1 -j16 -N9 bandes.png)"
rm -f bandes.png entier.png

annoncer "done"
