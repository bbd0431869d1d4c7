#!/usr/bin/env bash
# Installs every Debian package the program, its build and its tests need.
# Idempotent: prints nothing and touches nothing when all is already installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-noto-cjk
  fonts-droid-fallback fonts-dejavu-core
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  zlib1g-dev libxlsxwriter-dev libfreexl-dev libminizip-dev libzint-dev libsodium-dev
  libgtest-dev libgmock-dev
  xvfb xauth poppler-utils zbar-tools
  qt6-svg-dev dpkg-dev desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
# The system Firebird server asks for a SYSDBA password on first install; the program never uses
# that server's password, so a random one is preseeded.
if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q "install ok installed"; then
  pw=$(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $pw" | $SUDO debconf-set-selections
fi
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
