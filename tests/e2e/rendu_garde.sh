#!/usr/bin/env bash
# quilvane render against what could lose or misdraw the user's work: a
# write cut short by a file-size limit or a full disk (status 1, the old
# file whole, nothing left behind), an entry named with case and accent
# variants, an output that is one of the inputs, a window wider than
# numbers hold, and file names that are not UTF-8 (valid on Linux).

. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
D="$E2E_TMP/garde"
mkdir -p "$D"
cd "$D" || exit 1

# rendre ARGS...: the program's status in STATUT, its stderr in ERR.
rendre() {
  "$QUILVANE" render "$@" 2>"$D/err" >"$D/out"
  STATUT=$?
  ERR=$(cat "$D/err")
  cat "$D/err" >>"$E2E_SHOTS/rendu_garde.log"
}

# intact FILE FOLDER: FILE still holds "OLD" and FOLDER holds nothing else.
intact() {
  [ "$(cat "$1")" = OLD ] || echec "$1 was changed: $(head -c 40 "$1" | od -c | head -n 2)"
  local autres
  autres=$(ls -A "$2" | grep -v -x -e "$(basename "$1")" -e reserve.bin)
  [ -z "$autres" ] || echec "left behind in $2: $autres"
}

annoncer "a file-size limit during the write (SIGXFSZ at its default): status 1, the old picture whole"
mkdir limite && printf OLD >limite/c.png
bash -c "trap - XFSZ; ulimit -f 4; exec \"$QUILVANE\" render fern -o limite/c.png --size 400x300 --points 200000 -q" 2>"$D/err"
STATUT=$?
[ "$STATUT" -eq 1 ] || echec "size limit: status $STATUT ($(cat "$D/err"))"
grep -q "fichier trop grand pour la limite du système ; le fichier qui s'y trouvait n'a pas changé" "$D/err" ||
  echec "size limit: « $(cat "$D/err") »"
intact limite/c.png limite

annoncer "a full disk: the same"
mkdir plein
# A 64 kB file system of this process's own, filled but for 4 kB.
if unshare -m true 2>/dev/null; then
  unshare -m bash -c "mount --make-rprivate / && mount -t tmpfs -o size=64k tmpfs plein &&
    printf OLD >plein/c.png && (dd if=/dev/zero of=plein/reserve.bin bs=4k 2>/dev/null; true) &&
    truncate -s -4096 plein/reserve.bin &&
    \"$QUILVANE\" render fern -o plein/c.png --size 400x300 --points 200000 -q 2>\"$D/err\";
    echo \$? >\"$D/statut\"; cp plein/c.png \"$D/c-apres.png\"; ls -A plein >\"$D/reste\""
  STATUT=$(cat "$D/statut")
  [ "$STATUT" -eq 1 ] || echec "full disk: status $STATUT ($(cat "$D/err"))"
  grep -q "écriture impossible (disque plein ?)" "$D/err" || echec "full disk: « $(cat "$D/err") »"
  [ "$(cat "$D/c-apres.png")" = OLD ] || echec "full disk: the old picture was changed"
  [ "$(tr '\n' ' ' <"$D/reste")" = "c.png reserve.bin " ] || echec "full disk: left behind: $(cat "$D/reste")"
else
  annoncer "(no right to mount a file system here: the full disk is not tried)"
fi

annoncer "FILE:NAME finds the entry of the same name, case and accents as the library compares them"
cat >noms.ifs <<'IFS'
ÉTÉ {
  0.5 0 0 0.5 0 0 0.5
  0.5 0 0 0.5 1 0 0.5
}
été {
  0.5 0 0 0.5 0 0 0.5
  0.5 0 0 0.5 0 1 0.5
}
Automne {
  0.5 0 0 0.5 0 0 0.5
  0.5 0 0 0.5 1 1 0.5
}
IFS
while IFS='|' read -r demande statut attendu; do
  rendre "noms.ifs:$demande" -o n.png --size 40x30 --points 1e4
  [ "$STATUT" -eq "$statut" ] || echec "noms.ifs:$demande: status $STATUT ($ERR)"
  echo "$ERR" | tail -n 1 | grep -q "$attendu" || echec "noms.ifs:$demande: « $ERR », not « $attendu »"
done <<'CAS'
été|0|^été : 
ÉTÉ|0|^ÉTÉ : 
ÉtÉ|0|^ÉTÉ : 
AUTOMNE|0|^Automne : 
automne|0|^Automne : 
Été|1|« Été » désigne plusieurs fractales de « noms.ifs » : « ÉTÉ », « été »
hiver|1|« noms.ifs » n'a pas de fractale « hiver » (elle a : ÉTÉ, été, Automne)
CAS

annoncer "an output that is one of the inputs is refused, through a link too"
cp noms.ifs avant.ifs
ln -s noms.ifs lien.png
"$QUILVANE" render fern -o deja.png --size 40x30 --points 1e4 -q || echec "deja.png not rendered"
cp deja.png deja-avant.png
while IFS='|' read -r entree sortie; do
  rendre "$entree" -o "$sortie" --size 40x30 --points 1e4
  [ "$STATUT" -eq 1 ] || echec "$entree -o $sortie: status $STATUT ($ERR)"
  echo "$ERR" | grep -q "fichier d'entrée.* : l'image le remplacerait" || echec "$entree -o $sortie: « $ERR »"
done <<'CAS'
noms.ifs:été|noms.ifs
noms.ifs|lien.png
noms.ifs|./noms.ifs
deja.png|deja.png
CAS
cmp -s noms.ifs avant.ifs || echec "noms.ifs was changed"
cmp -s deja.png deja-avant.png || echec "deja.png was changed"

annoncer "a window wider than numbers hold is refused"
rendre fern -o w.png --size 40x30 --window -1e308 1e308 -1e308 1e308
[ "$STATUT" -eq 2 ] || echec "huge window: status $STATUT ($ERR)"
echo "$ERR" | grep -q "fenêtre invalide .* trop grande" || echec "huge window: « $ERR »"
# Finite, but not once widened to the picture's shape.
rendre fern -o w.png --size 400x30 --window -1e307 1e307 -1e307 1e307
[ "$STATUT" -eq 2 ] || echec "widened window: status $STATUT ($ERR)"
[ ! -e w.png ] || echec "w.png written"

annoncer "file names that are not UTF-8, both ways"
printf 'ete {\n 0.5 0 0 0.5 0 0 0.5\n 0.5 0 0 0.5 1 0 0.5\n}\n' >$'\xe9t\xe9.ifs'
rendre $'\xe9t\xe9.ifs:ete' -o $'\xff.png' --size 40x30 --points 1e4 -q
[ "$STATUT" -eq 0 ] || echec "Latin-1 names: status $STATUT ($ERR)"
[ -s $'\xff.png' ] || echec "the picture is not named by the byte 0xff: $(ls | od -c | head -n 3)"
[ ! -e $'\xef\xbf\xbd.png' ] || echec "the picture was named with U+FFFD"
rendre $'\xff.png' -o rendu2.png --size 40x30 --points 1e4 -q
[ "$STATUT" -eq 0 ] || echec "reading back \xff.png: status $STATUT ($ERR)"
rendre $'absent\xe9.ifs' -o a.png -q
echo "$ERR" | grep -q "impossible de lire « absent�.ifs » : fichier introuvable" || echec "« $ERR »"
# The windowed program finds the file too (and then needs a display).
"$QUILVANE" $'\xe9t\xe9.ifs' 2>"$D/err"
STATUT=$?
[ "$STATUT" -eq 1 ] && grep -q "aucun écran" "$D/err" || echec "quilvane on a Latin-1 name: status $STATUT, $(cat "$D/err")"

annoncer "done"
