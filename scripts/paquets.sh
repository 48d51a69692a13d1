# Sourced by run.sh and test.sh: installs the Debian packages that are
# missing, and only those. apt-get runs only when something is missing, so a
# machine that has everything is never touched.

# Packages that building and running the program needs (rsvg-convert draws
# the icons, scdoc writes the manual pages).
PAQUETS_PROGRAMME=(
  build-essential g++ cmake ninja-build
  qt6-base-dev libgl-dev qt6-qpa-plugins qt6-translations-l10n zlib1g-dev libpng-dev
  fonts-dejavu-core fonts-urw-base35
  librsvg2-bin scdoc
  # Films: FFmpeg's libraries (H.264, VP9 and GIF encoders, colour conversion).
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev pkg-config
)

# What building the Debian package adds: dpkg-shlibdeps, and file, with which
# CPack finds the programs to compute dependencies for.
PAQUETS_PAQUET=(dpkg-dev file)

# What the tests add: GoogleTest, Google Benchmark, clang with libFuzzer's
# runtime and pkg-config (which gives a fuzzer Qt's flags), and for the
# end-to-end tests an X server, a window manager, the tools that drive
# windows (xdotool, xwininfo/xprop) and take screenshots, GNU time for the
# peak memory of a render; for the install and package tests, the
# desktop's own validators and tools (menu entries, AppStream, MIME types
# with GIO, manual pages, lintian, xdg-mime).
PAQUETS_TESTS=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev pkg-config
  xvfb openbox xdotool x11-utils imagemagick time
  "${PAQUETS_PAQUET[@]}"
  desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin
  man-db lintian xdg-utils
  # A one-node cluster for the film rendered by a job array.
  slurm-wlm munge
)

installer_paquets() {
  local manquants=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
      manquants+=("$p")
    fi
  done
  if [ ${#manquants[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${manquants[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    --no-install-recommends "${manquants[@]}" </dev/null
}
