#!/usr/bin/env bash
# The document: a file opened and edited with a handle shows "*" in both
# titles; closing the drawing window asks to save and the program stays;
# "Annuler" keeps it; "Enregistrer" saves and quits with status 0, the file
# holding the edit. The library window: part of a name typed, Enter, and that
# entry is the one shown (saved alone to check).
. "$(dirname "${BASH_SOURCE[0]}")/commun.sh"

# Sierpinski triangles with corners (X, Y), (X + 6, Y), (X, Y + 6), saved
# with the default window.
triangle() {
  local nom=$1 x=$2 y=$3
  echo "; $nom, a triangle"
  echo "$nom {"
  echo "  ; quilvane-fenetre: -10 10 -2 13"
  echo "  0.5 0 0 0.5 $(awk -v v="$x" 'BEGIN{print v/2}') $(awk -v v="$y" 'BEGIN{print v/2}') 0.333333"
  echo "  0.5 0 0 0.5 $(awk -v v="$x" 'BEGIN{print v/2 + 3}') $(awk -v v="$y" 'BEGIN{print v/2}') 0.333333"
  echo "  0.5 0 0 0.5 $(awk -v v="$x" 'BEGIN{print v/2}') $(awk -v v="$y" 'BEGIN{print v/2 + 3}') 0.333334"
  echo "}"
}
triangle quatre 2 0 >"$E2E_TMP/quatre.ifs"
cp "$E2E_TMP/quatre.ifs" "$E2E_TMP/quatre-avant.ifs"
{ triangle alpha -9 -1; triangle "bêta-deux" 3 -1; triangle gamma -3 6; } >"$E2E_TMP/trois.ifs"

boite_ouverte() {
  BOITE=$(nouvelle_fenetre "$DESSIN" "$PANNEAU" ${BIBLIO:-})
}
titres() {
  [ "$(xdotool getwindowname "$DESSIN")" = "$1" ] && [ "$(xdotool getwindowname "$PANNEAU")" = "$1" ]
}

demarrer_x
annoncer "quilvane quatre.ifs"
lancer_quilvane quatre.ifs
attendre 20 titres "quatre.ifs — Quilvane" || echec "titles '$(xdotool getwindowname "$DESSIN")'"

annoncer "map 0 edited: handle 2 dragged from (-4, 6.5) to (-8, 11)"
saisir_nombre numero 0
cliquer_panneau modifier
set -- $(vers_ecran -4 6.5)
HX=$1 HY=$2
set -- $(vers_ecran -8 11)
CX=$1 CY=$2
poignee_dessinee() {
  capture poignees
  verts=$(sonde "$IMG" compter 00FF00 $((HX - 7)) $((HY - 7)) 15 15)
  [ "$verts" -ge 20 ]
}
attendre 30 poignee_dessinee || echec "no handle at $HX,$HY ($verts green pixels)"
glisser $HX $HY $CX $CY 6
attendre 10 titres "quatre.ifs* — Quilvane" || echec "after the drag the titles read '$(xdotool getwindowname "$DESSIN")'"

annoncer "the drawing window's close box: the question, the program stays"
xdotool windowactivate --sync "$DESSIN" key alt+F4
BOITE=""
attendre 20 boite_ouverte || echec "no question after closing the drawing window"
attendre 20 fenetre_peinte "$BOITE" || echec "the question is not painted"
capture question
quilvane_vivant || echec "the program ended with unsaved changes"
annoncer "Escape: Annuler"
xdotool windowactivate --sync "$BOITE" key Escape
attendre 10 fenetre_fermee "$BOITE" || echec "the question stays after Escape"
sleep 1
quilvane_vivant || echec "the program ended after Annuler"
titres "quatre.ifs* — Quilvane" || echec "after Annuler the titles read '$(xdotool getwindowname "$DESSIN")'"
cmp -s "$E2E_TMP/quatre.ifs" "$E2E_TMP/quatre-avant.ifs" || echec "Annuler wrote the file"

annoncer "closed again, Return: Enregistrer"
xdotool windowactivate --sync "$DESSIN" key alt+F4
BOITE=""
attendre 20 boite_ouverte || echec "no question the second time"
xdotool windowactivate --sync "$BOITE" key Return
statut=$(attendre_fin 30) || echec "the program still runs 30 s after Enregistrer"
[ "$statut" -eq 0 ] || echec "the program ended with status $statut"
verifier_journal
cp "$E2E_TMP/quatre.ifs" "$E2E_SHOTS/quatre.ifs"
! cmp -s "$E2E_TMP/quatre.ifs" "$E2E_TMP/quatre-avant.ifs" || echec "quatre.ifs was not saved"
[ "$(grep -c '{' "$E2E_TMP/quatre.ifs")" -eq 1 ] || echec "quatre.ifs holds other entries than quatre"
grep -q '^; quatre, a triangle$' "$E2E_TMP/quatre.ifs" || echec "the comment before quatre was lost"
# Map 0's first line changed, the two others are as they were.
[ "$(grep -c '^  0.5 0 0 0.5 ' "$E2E_TMP/quatre.ifs")" -eq 2 ] || echec "not map 0 alone edited: $(cat "$E2E_TMP/quatre.ifs")"

annoncer "the library window: 'BÊT', Enter shows « bêta-deux »"
mv "$E2E_SHOTS/quilvane-stderr.log" "$E2E_SHOTS/quilvane-stderr-1.log"
rm -f "$E2E_TMP/quilvane.pid" "$E2E_TMP/quilvane.statut"
lancer_quilvane trois.ifs
attendre 20 titres "trois.ifs — Quilvane" || echec "titles '$(xdotool getwindowname "$DESSIN")'"
xdotool windowactivate --sync "$DESSIN" key ctrl+b
BIBLIO=""
bibliotheque() { BIBLIO=$(xdotool search --onlyvisible --name '^Bibliothèque$' | head -n 1); [ -n "$BIBLIO" ]; }
attendre 20 bibliotheque || echec "no library window after Ctrl+B"
attendre 20 fenetre_peinte "$BIBLIO" || echec "the library window is not painted"
xdotool windowactivate --sync "$BIBLIO" type --delay 60 "BET"
xdotool key Return
capture bibliotheque
annoncer "Fichier > Enregistrer la fractale sous…, by the keyboard"
FENETRES_CONNUES=$BIBLIO
enregistrer_fractale "$E2E_TMP/choisie.ifs"
cp "$E2E_TMP/choisie.ifs" "$E2E_SHOTS/choisie.ifs"
grep -q "^bêta-deux {" "$E2E_TMP/choisie.ifs" ||
  echec "the entry shown is not « bêta-deux »: $(grep '{' "$E2E_TMP/choisie.ifs")"
quilvane_vivant || echec "the program ended"
verifier_journal
echo "PASS"
