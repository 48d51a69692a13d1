#!/usr/bin/env bash
# Installs what is missing, builds Quilvane in Release (build/release) and
# its Debian package, build/release/quilvane_VERSION_ARCH.deb, to install
# with: sudo apt-get install ./build/release/quilvane_*.deb
set -euo pipefail

racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$racine/scripts/paquets.sh"
installer_paquets "${PAQUETS_PROGRAMME[@]}" "${PAQUETS_PAQUET[@]}"

build="$racine/build/release"
options=(-DCMAKE_BUILD_TYPE=Release -DQUILVANE_SANITIZE=OFF)
# A first configuration builds the program alone; a later one keeps the
# tests and benchmarks it was given.
if [ ! -f "$build/CMakeCache.txt" ]; then
  options+=(-DQUILVANE_TESTS=OFF -DQUILVANE_BENCH=OFF)
fi
cmake -S "$racine" -B "$build" -G Ninja "${options[@]}"
cmake --build "$build" --target quilvane
(cd "$build" && cpack -G DEB)
ls "$build"/quilvane_*.deb
