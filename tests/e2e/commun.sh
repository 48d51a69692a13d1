# Shared by the end-to-end scenarios (sourced). Each scenario starts its own
# X server (Xvfb, 1920x1080x24 unless E2E_ECRAN says another size, on a
# display number the server picks free),
# a real window manager (openbox) and the real program, drives them with
# xdotool as a person would, and checks screenshots with the sonde program.
#
# Sections: failure and waiting; X server and window manager; the program;
# windows and geometry; input; screenshots; the view.
#
# Set by CMake: QUILVANE (the program), SONDE (the screenshot probe),
# E2E_SHOTS (this scenario's folder for screenshots and logs).

set -uo pipefail

: "${QUILVANE:?}" "${SONDE:?}" "${E2E_SHOTS:?}"
mkdir -p "$E2E_SHOTS"
rm -f "$E2E_SHOTS"/*.png "$E2E_SHOTS"/*.log
E2E_TMP=$(mktemp -d)
# A private runtime folder (Qt wants one, mode 0700), and a home for openbox
# and fontconfig where the caller has none (CI).
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export HOME="${HOME:-$E2E_TMP}"
# The program's settings (its recent files) stay with the scenario.
export XDG_CONFIG_HOME="$E2E_TMP/config"
# ... and what a signal keeps of its unsaved changes.
export XDG_DATA_HOME="$E2E_TMP/data"
XVFB_PID=""
OPENBOX_PID=""
QUILVANE_PID=""
QUILVANE_GARDE=""

# --- failure and waiting -------------------------------------------------------

echec() {
  echo "FAIL: $*" >&2
  exit 1
}

annoncer() {
  echo "-- [${SECONDS}s] $*"
}

# attendre SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds;
# fails when SECONDS have passed.
attendre() {
  local limite=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ "$SECONDS" -ge "$limite" ]; then
      return 1
    fi
    sleep 0.2
  done
}

arreter_pid() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  local i
  for i in $(seq 1 25); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  kill -9 "$pid" 2>/dev/null
}

nettoyer() {
  local statut=$?
  trap - EXIT
  arreter_pid "$QUILVANE_PID"
  [ -n "$QUILVANE_GARDE" ] && wait "$QUILVANE_GARDE" 2>/dev/null
  arreter_pid "$OPENBOX_PID"
  arreter_pid "$XVFB_PID"
  wait 2>/dev/null
  if [ "$statut" -ne 0 ]; then
    local f
    for f in quilvane.log quilvane-stderr.log; do
      if [ -s "$E2E_SHOTS/$f" ]; then
        echo "--- $f (last lines):" >&2
        tail -n 40 "$E2E_SHOTS/$f" >&2
      fi
    done
  fi
  rm -rf "$E2E_TMP"
  echo "screenshots: $E2E_SHOTS"
  exit "$statut"
}
trap nettoyer EXIT
trap 'exit 130' INT TERM

# --- X server and window manager ---------------------------------------------

wm_pret() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# demarrer_x [sans-gestionnaire]: starts Xvfb on a free display, exports
# DISPLAY, starts openbox (unless told not to) and waits until it manages the
# screen.
E2E_ECRAN=${E2E_ECRAN:-1920x1080}
ECRAN_L=${E2E_ECRAN%x*}
ECRAN_H=${E2E_ECRAN#*x}
demarrer_x() {
  Xvfb -displayfd 3 -screen 0 "${E2E_ECRAN}x24" -nolisten tcp -noreset \
    3>"$E2E_TMP/display" >"$E2E_SHOTS/xvfb.log" 2>&1 &
  XVFB_PID=$!
  attendre 30 test -s "$E2E_TMP/display" || echec "Xvfb did not start"
  DISPLAY=":$(head -n 1 "$E2E_TMP/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  annoncer "Xvfb on $DISPLAY"
  [ "${1:-}" = sans-gestionnaire ] && return 0
  openbox --sm-disable >"$E2E_SHOTS/openbox.log" 2>&1 &
  OPENBOX_PID=$!
  attendre 30 wm_pret || echec "openbox did not take the screen"
}

# --- the program ---------------------------------------------------------------

# lancer_quilvane [ARGS...]: starts the program in the background with ARGS;
# its exit status lands in a file, its output in quilvane.log and its error
# output in quilvane-stderr.log.
# Leak detection is off for the program alone: by design it ends through
# exit() from inside its render loop with every window and the engine still
# alive, and Qt's X11 plugin and fontconfig keep caches until then; the core's
# own leaks are checked by the unit tests. Address and undefined-behaviour
# errors still abort it with a non-zero status.
lancer_quilvane() {
  (
    cd "$E2E_TMP" || exit 1
    QT_QPA_PLATFORM=xcb \
      ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$QUILVANE" "$@" >"$E2E_SHOTS/quilvane.log" 2>"$E2E_SHOTS/quilvane-stderr.log" </dev/null &
    echo $! >"$E2E_TMP/quilvane.pid"
    wait $!
    echo $? >"$E2E_TMP/quilvane.statut"
  ) &
  QUILVANE_GARDE=$!
  attendre 10 test -s "$E2E_TMP/quilvane.pid" || echec "the program did not start"
  QUILVANE_PID=$(cat "$E2E_TMP/quilvane.pid")
  if ! attendre 120 fenetres_pretes; then
    xwininfo -root -tree >"$E2E_SHOTS/fenetres.log" 2>&1
    import -window root "$E2E_SHOTS/echec-demarrage.png" 2>/dev/null
    echec "no maximized drawing window with the panel beside it after 120 s ($(fenetres_quilvane | wc -l) window(s) named Quilvane; see fenetres.log)"
  fi
}

quilvane_vivant() {
  [ ! -e "$E2E_TMP/quilvane.statut" ] && kill -0 "$QUILVANE_PID" 2>/dev/null
}

# attendre_fin SECONDS: waits for the program to end and prints its status.
attendre_fin() {
  attendre "$1" test -s "$E2E_TMP/quilvane.statut" || return 1
  cat "$E2E_TMP/quilvane.statut"
  QUILVANE_PID=""
}

# Fails when the sanitizers reported anything, or when the program wrote
# anything at all on its error output: it prints nothing there in normal use.
verifier_journal() {
  if grep -E -q 'runtime error|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer' \
    "$E2E_SHOTS/quilvane.log" "$E2E_SHOTS/quilvane-stderr.log"; then
    echec "the sanitizers reported an error (see quilvane-stderr.log)"
  fi
  if [ -s "$E2E_SHOTS/quilvane-stderr.log" ]; then
    echec "the program wrote on stderr: $(head -n 3 "$E2E_SHOTS/quilvane-stderr.log")"
  fi
}

# --- windows and geometry ----------------------------------------------------------

# Visible windows titled "Quilvane" or "NAME — Quilvane" (a document open),
# one id a line.
fenetres_quilvane() {
  xdotool search --onlyvisible --name '(^| — )Quilvane$' 2>/dev/null
}

# geometrie ID: the client area in screen coordinates, "x y w h".
geometrie() {
  xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    END { if (w == "") exit 1; print x, y, w, h }'
}

# Sets DESSIN and PANNEAU to the two windows' ids, told apart by size (the
# drawing window is maximized, the panel is small), the drawing window's
# client geometry in DX DY DW DH, the panel's client area under its menu bar
# (238 x 149, where the controls are) in PX PY PW PH, and the menu bar's
# height in PMENU.
identifier_fenetres() {
  DESSIN=""
  PANNEAU=""
  local id g
  for id in $(fenetres_quilvane); do
    g=$(geometrie "$id") || continue
    set -- $g
    if [ "$3" -ge $((ECRAN_L * 3 / 4)) ]; then
      DESSIN=$id
      DX=$1 DY=$2 DW=$3 DH=$4
    elif [ "$3" -ge 150 ] && [ "$3" -le 800 ]; then
      PANNEAU=$id
      PMENU=$(($4 - 149))
      PX=$1 PY=$(($2 + PMENU)) PW=$3 PH=149
    fi
  done
  [ -n "$DESSIN" ] && [ -n "$PANNEAU" ]
}

fenetres_pretes() {
  identifier_fenetres && [ "$DH" -ge $((ECRAN_H * 5 / 6)) ]
}

# nouvelle_fenetre KNOWN_IDS...: prints the id of a visible, titled window
# of the program other than the given ones (a message box, the progress
# window).
nouvelle_fenetre() {
  local id connu trouve
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    trouve=0
    for connu in "$@"; do
      [ "$id" = "$connu" ] && trouve=1
    done
    if [ $trouve -eq 0 ] && geometrie "$id" >/dev/null; then
      # The program's own windows only, not openbox's.
      if xprop -id "$id" WM_CLASS 2>/dev/null | grep -qi 'quilvane'; then
        echo "$id"
        return 0
      fi
    fi
  done
  return 1
}

# fenetre_fermee ID: the window is no longer shown.
fenetre_fermee() {
  ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"
}

# --- input -------------------------------------------------------------------------

# The panel's controls: where to click them in its client area (under the
# menu bar), "x y".
declare -A PANNEAU_POS=(
  [precedente]="8 13"     # "<"
  [suivante]="113 13"     # ">"
  [points]="176 16"       # "Stopper les points" / "Tracer les points"
  [contours]="67 52"      # the first outline tracing
  [contours2]="67 76"     # the second outline tracing
  [niveaux]="175 51"      # the tracings' depth field
  [definir]="67 100"      # "Définir le contour"
  [modifier]="72 128"     # "Modifier l'élément n°"
  [numero]="145 129"      # the map number field
  [vide]="222 60"         # an empty place: the program has the keyboard
  [quitter]="220 136"     # "Quitter ? "
)

# position_panneau NAME | X Y: the control's "x y" in the panel.
position_panneau() {
  if [ $# -eq 1 ]; then
    [ -n "${PANNEAU_POS[$1]:-}" ] || echec "no panel control named $1"
    echo "${PANNEAU_POS[$1]}"
  else
    echo "$1 $2"
  fi
}

# temps_utilisateur ID: the time of the last press the program handled in
# window ID (_NET_WM_USER_TIME, which Qt sets as it handles a button or a
# key press).
temps_utilisateur() {
  xprop -id "$1" _NET_WM_USER_TIME 2>/dev/null | awk '{ print $NF }'
}
# entree_traitee ID BEFORE: the program handled a press in window ID since
# its time read BEFORE.
entree_traitee() {
  [ "$(temps_utilisateur "$1")" != "$2" ]
}

# cliquer_panneau NAME | X Y: a left click on a control of the panel (named
# in PANNEAU_POS), or at (X, Y) of its client area; returns once the
# program has handled it (the release follows the press in the same batch
# of events, and later input comes after both).
cliquer_panneau() {
  local pos t
  pos=$(position_panneau "$@")
  set -- $pos
  identifier_fenetres || echec "the windows are gone"
  t=$(temps_utilisateur "$PANNEAU")
  xdotool mousemove $((PX + $1)) $((PY + $2)) sleep 0.1 click 1
  attendre 20 entree_traitee "$PANNEAU" "$t" || echec "the panel did not take the click at $1,$2"
}

# The panel's name field, as sonde's rectangle: which entry is shown.
champ_nom() {
  echo "$((PX + 24)) $((PY + 4)) 81 21"
}

# aller_retour: ">" then "<", each waited for on the panel's name field:
# the entry shown is drawn again from a cleared surface.
aller_retour() {
  local ref="$E2E_TMP/nom-avant.png"
  capture nom-avant
  cp "$IMG" "$ref"
  cliquer_panneau suivante
  autre_nom() {
    capture nom
    [ "$(sonde "$IMG" diff "$ref" $(champ_nom))" -ge 20 ]
  }
  attendre 20 autre_nom || echec "'>' did not show another entry"
  cliquer_panneau precedente
  meme_nom() {
    capture nom
    [ "$(sonde "$IMG" diff "$ref" $(champ_nom))" -lt 20 ]
  }
  attendre 20 meme_nom || echec "'<' did not come back to the entry"
}

# suivante N: the panel's ">" N times.
suivante() {
  local i
  for i in $(seq "$1"); do cliquer_panneau suivante; done
}

# cliquer_dessin X Y: a left click at (X, Y) of the drawing window's client area.
cliquer_dessin() {
  local t
  t=$(temps_utilisateur "$DESSIN")
  xdotool mousemove $((DX + $1)) $((DY + $2)) sleep 0.1 click 1
  attendre 20 entree_traitee "$DESSIN" "$t" || echec "the drawing window did not take the click at $1,$2"
}

# saisir_nombre NAME VALUE: replaces the number of the panel's field NAME
# (in PANNEAU_POS) by typing, then leaves the field with Tab. The program
# takes the keys in order, before any input sent after them.
saisir_nombre() {
  cliquer_panneau "$1"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 50 "$2"
  xdotool key Tab
}

# glisser X0 Y0 X1 Y1 STEPS [tenir]: a left drag in screen pixels (a
# handle, a map), pressed at (X0, Y0), moved to (X1, Y1) in STEPS equal
# steps and released there, or still held with "tenir". With GLISSER_PENDANT
# set to a command, it runs after each step with the step's number.
GLISSER_PENDANT=""
glisser() {
  local x0=$1 y0=$2 x1=$3 y1=$4 n=$5 i
  xdotool mousemove "$x0" "$y0" sleep 0.2 mousedown 1 sleep 0.2
  for i in $(seq 1 "$n"); do
    xdotool mousemove $((x0 + (x1 - x0) * i / n)) $((y0 + (y1 - y0) * i / n)) sleep 0.1
    if [ -n "$GLISSER_PENDANT" ]; then $GLISSER_PENDANT "$i"; fi
  done
  [ "${6:-}" = tenir ] || xdotool mouseup 1
}

# menu_ouvert: one of the program's menus is shown (a popup: a window the
# window manager does not frame).
menu_ouvert() {
  local id
  for id in $(xdotool search --onlyvisible --class quilvane 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}

# menu_fichier LETTER: "Fichier" opened from the keyboard in the panel, and
# its item LETTER once the menu is shown.
menu_fichier() {
  cliquer_panneau vide
  xdotool key --clearmodifiers alt+f
  if ! attendre 20 menu_ouvert; then
    capture menu-ferme
    xwininfo -root -tree >"$E2E_SHOTS/fenetres.log" 2>&1
    echec "the Fichier menu did not open"
  fi
  xdotool key "$1"
}

# fenetre_peinte ID: the window is shown and painted: its own colours (not
# the drawing's black and white: greys, frames, buttons) over an eighth of
# its client area at least (a file list or a table is white).
fenetre_peinte() {
  local g
  g=$(geometrie "$1") || return 1
  capture peinte
  [ "$(sonde "$IMG" autres 000000,FFFFFF $g)" -ge $(($(echo $g | awk '{ print $3 * $4 }') / 8)) ]
}

# enregistrer_fractale FILE: "Fichier > Enregistrer la fractale sous…" from
# the keyboard, the path typed into Qt's dialog once it is painted. The
# program takes the keys in order, so the file holds the state left by the
# input sent before.
enregistrer_fractale() {
  local boite=""
  rm -f "$1"
  menu_fichier f
  dialogue() { boite=$(nouvelle_fenetre "$DESSIN" "$PANNEAU" ${FENETRES_CONNUES:-}); }
  attendre 20 dialogue || echec "no dialog for Enregistrer la fractale sous"
  attendre 20 fenetre_peinte "$boite" || echec "the dialog for Enregistrer la fractale sous is not painted"
  xdotool windowactivate --sync "$boite" key ctrl+a type --delay 20 "$1"
  xdotool key Return
  attendre 10 fenetre_fermee "$boite" || echec "the dialog stays after Return"
  attendre 10 test -s "$1" || echec "no $1 after the dialog"
}

# --- screenshots ---------------------------------------------------------------------

# capture NAME: a screenshot of the whole screen into $E2E_SHOTS/NAME.png,
# whose path is left in IMG.
capture() {
  IMG="$E2E_SHOTS/$1.png"
  import -window root "$IMG" 2>>"$E2E_SHOTS/import.log" || echec "screenshot $1 failed"
}

# sonde ARGS...: runs the probe; on an error it prints nothing, so the
# caller's numeric test fails.
sonde() {
  "$SONDE" "$@"
}

# The drawing window's client area, as sonde's rectangle.
zone_dessin() {
  echo "$DX $DY $DW $DH"
}

# The panel with its menu bar and a margin for openbox's frame, as a "sauf"
# clause.
sauf_panneau() {
  echo "sauf $((PX - 8)) $((PY - PMENU - 32)) $((PW + 16)) $((PH + PMENU + 40))"
}

# --- the view ----------------------------------------------------------------------

# vers_ecran X Y: a world point of the default window (-10..10 by -2..13),
# stretched over the drawing window's client area, as screen pixels "sx sy"
# (truncated toward zero, as the program does).
vers_ecran() {
  awk -v x="$1" -v y="$2" -v dx="$DX" -v dy="$DY" -v w="$DW" -v h="$DH" 'BEGIN {
    sx = (x + 10) / 20 * w
    sy = h - (y + 2) / 15 * h
    printf "%d %d\n", dx + int(sx), dy + int(sy)
  }'
}

# vers_monde SX SY: the world point under a client pixel of the drawing
# window, default window -10..10 by -2..13.
vers_monde() {
  awk -v sx="$1" -v sy="$2" -v w="$DW" -v h="$DH" 'BEGIN {
    printf "%.9f %.9f\n", -10 + sx / w * 20, 13 - sy / h * 15 }'
}
# image_carte A B C D E F X Y: the image of a world point under a map.
image_carte() {
  awk -v a="$1" -v b="$2" -v c="$3" -v d="$4" -v e="$5" -v f="$6" -v x="$7" -v y="$8" \
    'BEGIN { printf "%.9f %.9f\n", a * x + b * y + e, c * x + d * y + f }'
}
# rect_monde X0 Y0 X1 Y1: the screen rectangle "x y w h" of a world box.
rect_monde() {
  local a b
  a=$(vers_ecran "$1" "$4")
  b=$(vers_ecran "$3" "$2")
  set -- $a $b
  echo "$1 $2 $(($3 - $1)) $(($4 - $2))"
}

# attendre_fractale NOM X0 Y0 X1 Y1: waits until at least 2000 white points
# are drawn, every one of them inside the world box (so nothing is left of
# the previous fractal); the screenshot is NOM.png.
attendre_fractale() {
  local nom=$1 boite
  boite=$(rect_monde "$2" "$3" "$4" "$5")
  fractale_dessinee() {
    capture "$nom"
    n=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
    dedans=$(sonde "$IMG" compter FFFFFF $boite $(sauf_panneau))
    [ "$n" -ge 2000 ] && [ "$dedans" -eq "$n" ]
  }
  attendre 60 fractale_dessinee ||
    echec "no $nom after 60 s: $n white points, $dedans where $nom lies"
}

# temps_cpu: the program's CPU time so far (user + system), in clock ticks.
temps_cpu() {
  awk '{ print $14 + $15 }' "/proc/$QUILVANE_PID/stat"
}
# cpu_depuis TICKS SECONDS: the program has used SECONDS of CPU since TICKS.
# The points drawn follow the program's own time, not the wall clock: on a
# loaded machine it simply gets its seconds later.
cpu_depuis() {
  awk -v a="$1" -v b="$(temps_cpu)" -v s="$2" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { exit !((b - a) / hz >= s) }'
}

# attendre_plein NOM SECONDS: lets the points run until the picture is
# full: its white points grew by under 0.2 % while the program worked for
# a second of its own CPU time (the chaos game has then lit nearly every
# pixel of its attractor, however loaded the machine). The screenshot is
# NOM.png, its count in N_BLANCS. Fails after SECONDS of wall clock, a
# safety net only.
attendre_plein() {
  local nom=$1 precedent=-1 debut
  debut=$(temps_cpu)
  plein() {
    cpu_depuis "$debut" 1 || return 1
    debut=$(temps_cpu)
    capture "$nom"
    N_BLANCS=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
    [ -n "$N_BLANCS" ] || return 1
    local avant=$precedent
    precedent=$N_BLANCS
    [ "$avant" -gt 0 ] && [ $((N_BLANCS - avant)) -le $((N_BLANCS / 500)) ]
  }
  attendre "$2" plein || echec "the picture $nom still grows after $2 s ($N_BLANCS white points)"
}

# attendre_blancs NOM COUNT SECONDS: lets the points run until the drawing
# window has COUNT white points; the screenshot is NOM.png, its count in
# N_BLANCS.
attendre_blancs() {
  local nom=$1 cible=$2
  assez() {
    capture "$nom"
    N_BLANCS=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
    [ -n "$N_BLANCS" ] && [ "$N_BLANCS" -ge "$cible" ]
  }
  attendre "$3" assez || echec "only $N_BLANCS of $cible white points in $nom after $3 s"
}

# attendre_immobile NOM SECONDS: waits until two screenshots in a row show
# the same drawing window (the points stopped, or a picture that no point
# changes any more); the last is NOM.png.
attendre_immobile() {
  local nom=$1 precedente=""
  immobile() {
    capture "$nom"
    if [ -n "$precedente" ] &&
      [ "$(sonde "$IMG" diff "$precedente" $(zone_dessin) $(sauf_panneau))" = 0 ]; then
      return 0
    fi
    precedente="$E2E_TMP/immobile.png"
    cp "$IMG" "$precedente"
    return 1
  }
  attendre "$2" immobile || echec "the drawing window still changes after $2 s ($nom)"
}

# attendre_contours NOM: waits for blue outlines over white points, then
# checks that the drawing holds no other colour; the screenshot is NOM.png.
attendre_contours() {
  local nom=$1 autres
  contours_traces() {
    capture "$nom"
    bleus=$(sonde "$IMG" compter 0000FF $(zone_dessin) $(sauf_panneau))
    blancs=$(sonde "$IMG" compter FFFFFF $(zone_dessin) $(sauf_panneau))
    [ "$bleus" -ge 2000 ] && [ "$blancs" -ge 500 ]
  }
  attendre 60 contours_traces || echec "no outlines after 60 s: $bleus blue pixels, $blancs white"
  annoncer "$bleus blue pixels, $blancs white"
  autres=$(sonde "$IMG" autres 000000,FFFFFF,0000FF $(zone_dessin) $(sauf_panneau))
  [ "$autres" -eq 0 ] || echec "$autres pixels are neither black, white nor blue"
}
