#!/usr/bin/env bash
# Installs what is missing, builds Quilvane (Release, build/release) and
# starts it.
set -euo pipefail

racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$racine/scripts/paquets.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Quilvane needs a display and none is set (no DISPLAY nor WAYLAND_DISPLAY): run this from a desktop session or over 'ssh -X', or on a virtual screen (apt-get install xvfb xauth, then: xvfb-run -s '-screen 0 1920x1080x24' bash scripts/run.sh)." >&2
  exit 1
fi

paquets=("${PAQUETS_PROGRAMME[@]}")
# A Wayland session without XWayland needs Qt's Wayland plugin.
if [ -z "${DISPLAY:-}" ]; then
  paquets+=(qt6-wayland)
fi
installer_paquets "${paquets[@]}"

cmake -S "$racine" -B "$racine/build/release" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DQUILVANE_SANITIZE=OFF \
  -DQUILVANE_TESTS=OFF -DQUILVANE_BENCH=OFF
cmake --build "$racine/build/release" --target quilvane

exec "$racine/build/release/quilvane"
