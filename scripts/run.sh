#!/usr/bin/env bash
# Installs what is missing, builds Quilvane (Release, build/release) and
# starts it with the arguments given (files to open, or "render …").
set -euo pipefail

racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$racine/scripts/paquets.sh"

# The command line alone (render, --help, --version) needs no display.
sans_ecran=""
case "${1:-}" in
  render | -h | --help | -v | --version) sans_ecran=oui ;;
esac

if [ -z "$sans_ecran" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Quilvane needs a display and none is set (no DISPLAY nor WAYLAND_DISPLAY): run this from a desktop session or over 'ssh -X', or on a virtual screen (apt-get install xvfb xauth, then: xvfb-run -s '-screen 0 1920x1080x24' bash scripts/run.sh)." >&2
  exit 1
fi

paquets=("${PAQUETS_PROGRAMME[@]}")
# A Wayland session without XWayland needs Qt's Wayland plugin.
if [ -z "$sans_ecran" ] && [ -z "${DISPLAY:-}" ]; then
  paquets+=(qt6-wayland)
fi
installer_paquets "${paquets[@]}"

# The build's messages go to stderr: stdout is the program's own. A first
# configuration builds the program alone; a later one keeps the tests and
# benchmarks it was given (scripts/test.sh builds the benchmarks there).
build="$racine/build/release"
options=(-DCMAKE_BUILD_TYPE=Release -DQUILVANE_SANITIZE=OFF)
if [ ! -f "$build/CMakeCache.txt" ]; then
  options+=(-DQUILVANE_TESTS=OFF -DQUILVANE_BENCH=OFF)
fi
cmake -S "$racine" -B "$build" -G Ninja "${options[@]}" >&2
cmake --build "$build" --target quilvane >&2

exec "$build/quilvane" "$@"
