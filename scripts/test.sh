#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/test), smoke-runs the benchmarks built in
# Release (build/release), then runs every test with ctest. Exits with
# ctest's status, or non-zero when a benchmark failed to run.
set -uo pipefail

racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$racine/scripts/paquets.sh"
installer_paquets "${PAQUETS_PROGRAMME[@]}" "${PAQUETS_TESTS[@]}" || exit 1

set -e
echo "== Release build of the benchmarks (build/release)"
cmake -S "$racine" -B "$racine/build/release" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DQUILVANE_SANITIZE=OFF \
  -DQUILVANE_TESTS=OFF -DQUILVANE_BENCH=ON >/dev/null
cmake --build "$racine/build/release" -j2

echo "== Sanitized build (build/test)"
cmake -S "$racine" -B "$racine/build/test" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DQUILVANE_SANITIZE=ON \
  -DQUILVANE_TESTS=ON -DQUILVANE_BENCH=OFF >/dev/null
cmake --build "$racine/build/test" -j2
set +e

# Each benchmark runs briefly, to show that it starts and ends well; its
# figures mean nothing here (docs/design.md tells how to measure). The loop
# benchmark needs an X server: a private Xvfb with openbox, stopped right
# after.
echo "== Benchmark smoke run (figures not meaningful)"
rate=()
fumer() {
  local nom
  nom=$(basename "$1")
  shift
  echo "-- $nom"
  if ! timeout 300 "$@"; then
    echo "-- $nom FAILED"
    rate+=("$nom")
  fi
}
for b in "$racine"/build/release/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  fumer "$b" "$b" --benchmark_min_time=0.01 --benchmark_repetitions=1 --benchmark_color=false
done
for b in "$racine"/build/release/bench/qtbench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  affichage=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$affichage" >/dev/null 2>&1 &
  xvfb=$!
  for i in $(seq 50); do [ -s "$affichage" ] && break; sleep 0.2; done
  ecran=":$(head -n 1 "$affichage")"
  DISPLAY=$ecran openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for i in $(seq 50); do
    DISPLAY=$ecran xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.2
  done
  fumer "$b" env DISPLAY="$ecran" QT_QPA_PLATFORM=xcb "$b" 1 0.3
  kill "$wm" "$xvfb" 2>/dev/null
  wait "$wm" "$xvfb" 2>/dev/null
  rm -f "$affichage"
done
if [ ${#rate[@]} -ne 0 ]; then
  echo "== Benchmarks that failed to run: ${rate[*]}"
fi

echo "== Tests (build/test)"
cd "$racine/build/test"
ctest --output-on-failure -j2 --timeout 600
statut=$?
if [ $statut -eq 0 ] && [ ${#rate[@]} -ne 0 ]; then
  statut=1
fi
exit $statut
