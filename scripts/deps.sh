# Installs the Debian packages the build needs when they are missing. Sourced by
# run.sh, test.sh and scripts/kill-autoplay.sh; uses apt-get as root or through sudo.

SANDART_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libtweeny-dev libcli11-dev libpng-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-dejavu-core libimgui-dev libcurl4-openssl-dev libssl-dev
  libopenal-dev libsndfile1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
)
# scripts/kill-autoplay.sh reads the preference store with the SQLite shell.
SANDART_CHECK_PACKAGES=(sqlite3)
# scripts/package.sh checks the desktop entry and the metainfo file; CPack finds the package's
# dependencies with dpkg-shlibdeps and file.
SANDART_PACKAGE_PACKAGES=(desktop-file-utils appstream dpkg-dev file)

# Takes the packages to check; the build's when none are named.
ensure_packages() {
  local missing=()
  local p
  [ $# -gt 0 ] || set -- "${SANDART_PACKAGES[@]}"
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      echo "These Debian packages are needed and missing: ${missing[*]}" >&2
      echo "Install them with: sudo apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "Installing missing packages: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
