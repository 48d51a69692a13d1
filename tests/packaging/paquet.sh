#!/usr/bin/env bash
# The Debian package, as a user gets it: cpack builds it from the Release
# build; lintian finds no error in it; apt-get installs it on this machine;
# quilvane then runs from the PATH with no display, its manual pages are
# found, and .ifs files open with its menu entry; apt-get purge removes it
# and leaves none of its files behind.
# Needs root (it installs a package) and the Release build QUILVANE_RELEASE
# (scripts/test.sh builds it before the tests); skipped otherwise. Also
# skipped when a quilvane package is already installed (it is not ours to
# replace) or another quilvane is on the PATH.
set -euo pipefail

echec() { echo "FAIL: $*" >&2; exit 1; }
passer() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || passer "installing a package needs root"
[ -f "$QUILVANE_RELEASE/CMakeCache.txt" ] ||
  passer "no Release build in $QUILVANE_RELEASE (scripts/test.sh builds it)"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$QUILVANE_RELEASE/CMakeCache.txt" ||
  echec "$QUILVANE_RELEASE is not a Release build"
if dpkg-query -W -f='${Status}\n' quilvane 2>/dev/null | grep -q ' installed$'; then
  passer "a quilvane package is already installed here"
fi
if command -v quilvane >/dev/null; then
  passer "$(command -v quilvane) is already on the PATH (installed from the sources?)"
fi
for outil in cpack lintian xdg-mime apt-get; do
  command -v "$outil" >/dev/null || echec "$outil is missing (scripts/test.sh installs it)"
done

tmp=$(mktemp -d)
installe=""
nettoyer() {
  local statut=$?
  [ -n "$installe" ] && apt-get purge -y -q -o DPkg::Lock::Timeout=600 quilvane >/dev/null 2>&1
  rm -rf "$tmp"
  exit "$statut"
}
trap nettoyer EXIT

# Up to date with the sources (nothing to do after scripts/test.sh), then packed.
cmake --build "$QUILVANE_RELEASE" --target quilvane >"$tmp/build.log" 2>&1 ||
  echec "the Release build failed: $(tail -n 20 "$tmp/build.log")"
(cd "$tmp" && cpack -G DEB --config "$QUILVANE_RELEASE/CPackConfig.cmake" -B "$tmp/paquet") \
  >"$tmp/cpack.log" 2>&1 || echec "cpack failed: $(cat "$tmp/cpack.log")"
deb=$(echo "$tmp"/paquet/quilvane_*.deb)
[ -f "$deb" ] || echec "no package in $tmp/paquet: $(cat "$tmp/cpack.log")"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# Dependencies computed from the libraries, not listed by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
  grep -q "\\b$lib\\b" <<<"$depends" || echec "Depends lacks $lib"
done
grep -q 'fonts-liberation2 | fonts-urw-base35' <<<"$depends" || echec "Depends lacks the panel's font"
[ "$(dpkg-deb -f "$deb" Version)" = "$QUILVANE_VERSION" ] || echec "version $(dpkg-deb -f "$deb" Version)"

# lintian: no error; its other findings are shown (it also says it would
# rather not run as root, which the package test must).
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1 ||
  echec "lintian: $(cat "$tmp/lintian.log")"
if grep -v 'running with root privileges' "$tmp/lintian.log" | grep -q .; then
  echo "lintian:"
  grep -v 'running with root privileges' "$tmp/lintian.log" | sed 's/^/  /'
fi

# Installed as a user would.
installe=oui
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=600 \
  --no-install-recommends "$deb" </dev/null >"$tmp/apt.log" 2>&1 ||
  echec "apt-get install failed: $(tail -n 20 "$tmp/apt.log")"
mapfile -t fichiers < <(dpkg -L quilvane | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ "$(command -v quilvane)" = /usr/bin/quilvane ] || echec "quilvane is not /usr/bin/quilvane on the PATH"
cd "$tmp"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY quilvane --version)
[ "$version" = "quilvane $QUILVANE_VERSION" ] || echec "quilvane --version printed: $version"
env -u DISPLAY -u WAYLAND_DISPLAY quilvane render fern -o "$tmp/fern.png" --size 160x120 -q ||
  echec "quilvane render failed"
[ "$(head -c 8 "$tmp/fern.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  echec "quilvane render wrote no PNG"
[ "$(man -w quilvane)" = /usr/share/man/man1/quilvane.1.gz ] || echec "man -w quilvane: $(man -w quilvane)"
[ "$(man -L fr -w quilvane)" = /usr/share/man/fr/man1/quilvane.1.gz ] ||
  echec "man -L fr -w quilvane: $(man -L fr -w quilvane)"
defaut=$(env -u DISPLAY -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION xdg-mime query default text/x-ifs)
[ "$defaut" = "$QUILVANE_ID.desktop" ] || echec "xdg-mime names '$defaut' for text/x-ifs"
[ -f /usr/share/mime/text/x-ifs.xml ] || echec "the MIME database was not updated"

# Removed, with nothing left.
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 quilvane \
  </dev/null >"$tmp/purge.log" 2>&1 || echec "apt-get purge failed: $(tail -n 20 "$tmp/purge.log")"
installe=""
dpkg-query -W -f='${Status}\n' quilvane 2>/dev/null | grep -q ' installed$' && echec "still installed"
for f in "${fichiers[@]}"; do
  [ -e "$f" ] && echec "left behind: $f"
done
hash -r
command -v quilvane >/dev/null && echec "quilvane is still on the PATH"
[ -e /usr/share/mime/text/x-ifs.xml ] && echec "text/x-ifs is still in the MIME database"
grep -qs "$QUILVANE_ID" /usr/share/applications/mimeinfo.cache && echec "the menu's MIME cache still names Quilvane"
echo "installed, run and removed: ${#fichiers[@]} files"
