#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR under /usr/local, checks the
# tree, and runs the ecosystem's validators on what was installed: the
# desktop entry, the AppStream metadata, the MIME package (well formed,
# compiled by update-mime-database, and recognised by GIO as a file manager
# would), the manual pages (man without warnings, every option of the
# program's help documented) and the icons' sizes.
# Needs QUILVANE_BUILD (the build folder), QUILVANE_SOURCE and QUILVANE_ID
# (the desktop id).
set -euo pipefail

echec() { echo "FAIL: $*" >&2; exit 1; }
for outil in desktop-file-validate update-desktop-database appstreamcli xmllint \
  update-mime-database gio man identify; do
  command -v "$outil" >/dev/null || echec "$outil is missing (scripts/test.sh installs it)"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/dest" cmake --install "$QUILVANE_BUILD" --prefix /usr/local >"$tmp/install.log"
racine="$tmp/dest/usr/local"
partage="$racine/share"
id="$QUILVANE_ID"

# The tree.
attendus=(
  bin/quilvane
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/mime/packages/$id.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/quilvane.1.gz
  share/man/fr/man1/quilvane.1.gz
  share/doc/quilvane/copyright
  share/doc/quilvane/changelog.gz
)
for cote in 16 22 24 32 48 64 128 256; do
  attendus+=("share/icons/hicolor/${cote}x$cote/apps/$id.png")
done
for f in "${attendus[@]}"; do
  [ -f "$racine/$f" ] || echec "not installed: $f"
done
[ -x "$racine/bin/quilvane" ] || echec "bin/quilvane is not executable"
# Nothing outside the prefix, nothing unexpected inside it.
installes=$(cd "$tmp/dest" && find . -type f | sed 's|^\./usr/local/||' | sort)
surplus=$(comm -23 <(echo "$installes") <(printf '%s\n' "${attendus[@]}" | sort))
[ -z "$surplus" ] || echec "unexpected files installed: $surplus"
for cote in 16 22 24 32 48 64 128 256; do
  taille=$(identify -format '%wx%h' "$partage/icons/hicolor/${cote}x$cote/apps/$id.png")
  [ "$taille" = "${cote}x$cote" ] || echec "the ${cote}x$cote icon is $taille"
done

# The installed program answers with no display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$racine/bin/quilvane" --version)
[[ "$version" == "quilvane "* ]] || echec "quilvane --version printed: $version"

# The desktop entry: valid (hints aside), opening files, tied to the MIME type.
desktop-file-validate "$partage/applications/$id.desktop" >"$tmp/dfv.log" 2>&1 ||
  echec "desktop-file-validate: $(cat "$tmp/dfv.log")"
if grep -v ': hint: ' "$tmp/dfv.log" | grep -q .; then
  echec "desktop-file-validate: $(cat "$tmp/dfv.log")"
fi
grep -q '^Exec=quilvane %F$' "$partage/applications/$id.desktop" || echec "Exec does not pass files (%F)"
grep -q "^Icon=$id$" "$partage/applications/$id.desktop" || echec "Icon is not $id"
update-desktop-database "$partage/applications"
grep -qx "text/x-ifs=$id.desktop;" "$partage/applications/mimeinfo.cache" ||
  echec "the menu entry does not open text/x-ifs: $(cat "$partage/applications/mimeinfo.cache")"

# AppStream, offline.
appstreamcli validate --no-net "$partage/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
  echec "appstreamcli: $(cat "$tmp/as.log")"

# The MIME package: well formed, compiled, and recognised by name (whatever
# the case of the extension) and by the first line Quilvane writes.
xmllint --noout "$partage/mime/packages/$id.xml" || echec "xmllint on the MIME package"
XDG_DATA_DIRS="$partage" update-mime-database "$partage/mime" >"$tmp/mime.log" 2>&1 || echec "update-mime-database: $(cat "$tmp/mime.log")"
[ -s "$tmp/mime.log" ] && echec "update-mime-database: $(cat "$tmp/mime.log")"
grep -qx 'text/x-ifs:\*\.ifs' <(cut -d: -f2- "$partage/mime/globs2") || echec "no *.ifs glob in globs2"
printf 'fern {\n  0 0 0 0.16 0 0 1\n}\n' >"$tmp/Feuille.IFS"
printf '; IFS library written by Quilvane: per map\n\nx {\n  0.5 0 0 0.5 0 0 1\n}\n' >"$tmp/sans-extension"
printf 'juste du texte\n' >"$tmp/texte"
for cas in "Feuille.IFS text/x-ifs" "sans-extension text/x-ifs" "texte text/plain"; do
  set -- $cas
  type=$(XDG_DATA_DIRS="$partage" gio info -a standard::content-type "$tmp/$1" | sed -n 's/.*content-type: //p')
  [ "$type" = "$2" ] || echec "$1 is taken for $type, not $2"
done

# The screenshots AppStream names are those of docs/.
for image in $(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$partage/metainfo/$id.metainfo.xml"); do
  [ -f "$QUILVANE_SOURCE/docs/$(basename "$image")" ] || echec "the metadata shows $image, not in docs/"
done

# The manual pages: man renders them without a warning, and they document
# every option the program's help lists, and the exit statuses.
options=$( (env -u DISPLAY "$racine/bin/quilvane" --help
  env -u DISPLAY "$racine/bin/quilvane" render --help) | grep -o -- '--[a-z][a-z-]*' | sort -u)
for page in "$partage/man/man1/quilvane.1.gz" "$partage/man/fr/man1/quilvane.1.gz"; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" >/dev/null 2>"$tmp/man.log" ||
    echec "man -l $page failed: $(cat "$tmp/man.log")"
  [ -s "$tmp/man.log" ] && echec "man -l $page warns: $(cat "$tmp/man.log")"
  texte=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
  for mot in $options 130; do
    grep -q -- "$mot" <<<"$texte" || echec "$page does not document $mot"
  done
done
LC_ALL=C.UTF-8 man -l "$partage/man/fr/man1/quilvane.1.gz" 2>/dev/null | grep -q '^CODE DE RETOUR' ||
  echec "the French page has no CODE DE RETOUR section"

echo "installed and valid: $(echo "$installes" | wc -l) files under $racine"
