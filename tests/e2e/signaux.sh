#!/usr/bin/env bash
# What could cost unsaved work or freeze the program: the library's file
# turned into a FIFO (Ctrl+S answers at once with a message); quitting
# while a render runs (its question first: Escape keeps it running, Alt+A
# abandons it, then the save question); SIGTERM with unsaved changes (kept
# in a recovery file, offered back in a box "Récupération" at the next
# start, the document then as it was).
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

cat >"$E2E_TMP/un.ifs" <<'FIN'
un {
  ; quilvane-fenetre: -0.1 1.1 -0.1 1.1
  0.5 0 0 0.5 0 0 0.33
  0.5 0 0 0.5 0.5 0 0.33
  0.5 0 0 0.5 0.25 0.5 0.34
}
FIN
cp "$E2E_TMP/un.ifs" "$E2E_TMP/un-avant.ifs"

boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU" ${RENDU:-})
}
titres() {
  [ "$(xdotool getwindowname "$DESSIN")" = "$1" ] && [ "$(xdotool getwindowname "$PANNEAU")" = "$1" ]
}
# fermer_boite: Return on the box, which must go.
fermer_boite() {
  xdotool windowactivate --sync "$BOITE" key "${1:-Return}"
  attendre 10 fenetre_fermee "$BOITE" || echec "the box '$(xdotool getwindowname "$BOITE")' stays"
}

demarrer_x
lancer_quilvane un.ifs
attendre 20 titres "un.ifs — Quilvane" || echec "titles '$(xdotool getwindowname "$DESSIN")'"
annoncer "Ctrl+N: a change"
xdotool windowactivate --sync "$DESSIN" key ctrl+n
attendre 10 titres "un.ifs* — Quilvane" || echec "after Ctrl+N the titles read '$(xdotool getwindowname "$DESSIN")'"

annoncer "un.ifs became a FIFO: Ctrl+S says so at once"
rm "$E2E_TMP/un.ifs" && mkfifo "$E2E_TMP/un.ifs"
xdotool windowactivate --sync "$DESSIN" key ctrl+s
BOITE=""
attendre 10 boite_ouverte || echec "no message 10 s after Ctrl+S on a FIFO"
[ "$(xdotool getwindowname "$BOITE")" = "Enregistrer" ] || echec "the box is titled '$(xdotool getwindowname "$BOITE")'"
sleep 0.5
capture fifo
fermer_boite
quilvane_vivant || echec "the program ended"
[ -p "$E2E_TMP/un.ifs" ] || echec "the FIFO was replaced"
titres "un.ifs* — Quilvane" || echec "after the refusal the titles read '$(xdotool getwindowname "$DESSIN")'"
rm "$E2E_TMP/un.ifs" && cp "$E2E_TMP/un-avant.ifs" "$E2E_TMP/un.ifs"

annoncer "a long render started from Ctrl+R"
dialogue_ouvert() {
  RENDU=$(xdotool search --onlyvisible --name '^Rendre une image$' 2>/dev/null | head -n 1)
  [ -n "$RENDU" ]
}
fils() { ls "/proc/$QUILVANE_PID/task" | wc -l; }
repos=$(fils)
xdotool windowactivate --sync "$DESSIN" key ctrl+r
RENDU=""
attendre 20 dialogue_ouvert || echec "no render dialog after Ctrl+R"
sleep 0.5
saisir_rendu() {
  xdotool windowactivate --sync "$RENDU" key --clearmodifiers "alt+$1" ctrl+a
  xdotool type --delay 20 "$2"
}
saisir_rendu p 1000000
saisir_rendu i "$E2E_TMP/long.png"
xdotool key Return
rendu_en_cours() { [ "$(fils)" -gt "$repos" ]; }
attendre 10 rendu_en_cours || echec "no render running after Rendre ($(fils) threads, $repos before)"

annoncer "Ctrl+Q: the render's question; Escape keeps it running"
xdotool windowactivate --sync "$PANNEAU" key ctrl+q
BOITE=""
attendre 20 boite_ouverte || echec "no question after Ctrl+Q"
[ "$(xdotool getwindowname "$BOITE")" = "Quilvane" ] || echec "the question is titled '$(xdotool getwindowname "$BOITE")'"
sleep 0.5
capture question-rendu
fermer_boite Escape
quilvane_vivant || echec "the program ended after Annuler"
rendu_en_cours || echec "the render stopped after Annuler"

annoncer "Ctrl+Q, Alt+A: the render abandoned, then the save question; Return saves"
xdotool windowactivate --sync "$PANNEAU" key ctrl+q
BOITE=""
attendre 20 boite_ouverte || echec "no question after the second Ctrl+Q"
xdotool windowactivate --sync "$BOITE" key alt+a
attendre 10 fenetre_fermee "$BOITE" || echec "the render's question stays after Alt+A"
PREMIERE=$BOITE
autre_boite() { boite_ouverte && [ "$BOITE" != "$PREMIERE" ]; }
attendre 20 autre_boite || echec "no save question after Abandonner le rendu"
sleep 0.5
capture question-enregistrer
quilvane_vivant || echec "the program ended before the save question was answered"
fermer_boite
statut=$(attendre_fin 30) || echec "the program still runs 30 s after Enregistrer"
[ "$statut" -eq 0 ] || echec "the program ended with status $statut"
verifier_journal
grep -q '^nouvelle 1 {' "$E2E_TMP/un.ifs" || echec "un.ifs was not saved with the new entry"
ls -A "$E2E_TMP" | grep -q long && echec "something of long.png was written: $(ls -A "$E2E_TMP")"

annoncer "SIGTERM with unsaved changes: kept, offered back at the next start"
mv "$E2E_SHOTS/quilvane-stderr.log" "$E2E_SHOTS/quilvane-stderr-1.log"
rm -f "$E2E_TMP/quilvane.pid" "$E2E_TMP/quilvane.statut"
RENDU=""
lancer_quilvane un.ifs
attendre 20 titres "un.ifs — Quilvane" || echec "titles '$(xdotool getwindowname "$DESSIN")'"
xdotool windowactivate --sync "$DESSIN" key ctrl+n
attendre 10 titres "un.ifs* — Quilvane" || echec "after Ctrl+N the titles read '$(xdotool getwindowname "$DESSIN")'"
kill -TERM "$QUILVANE_PID"
statut=$(attendre_fin 30) || echec "the program still runs 30 s after SIGTERM"
[ "$statut" -eq 143 ] || echec "after SIGTERM the status is $statut, not 143"
RECUP="$XDG_DATA_HOME/Quilvane/recuperation"
[ "$(ls "$RECUP" | wc -l)" -eq 1 ] || echec "recovery files: $(ls -A "$RECUP" 2>&1)"
grep -q '^nouvelle 2 {' "$RECUP"/*.ifs || echec "the recovery file holds no nouvelle 2"

mv "$E2E_SHOTS/quilvane-stderr.log" "$E2E_SHOTS/quilvane-stderr-2.log"
rm -f "$E2E_TMP/quilvane.pid" "$E2E_TMP/quilvane.statut"
lancer_quilvane
BOITE=""
attendre 30 boite_ouverte || echec "no box at the new start"
[ "$(xdotool getwindowname "$BOITE")" = "Récupération" ] || echec "the box is titled '$(xdotool getwindowname "$BOITE")'"
sleep 0.5
capture recuperation
fermer_boite
attendre 10 titres "un.ifs* — Quilvane" || echec "after Récupérer the titles read '$(xdotool getwindowname "$DESSIN")'"
[ -z "$(ls -A "$RECUP")" ] || echec "the recovery file is still there: $(ls -A "$RECUP")"
capture recupere
verifier_journal
echo "PASS"
