#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Velmora
# need, when they are missing. Safe to run again: it installs nothing twice.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
    libsqlite3-dev libxcb1-dev zlib1g-dev mdbtools-dev libwmf-dev
    libgtest-dev libgmock-dev qtkeychain-qt6-dev
    # run time
    libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-ibase libqt6sql6-psql libqt6sql6-odbc
    qt6-image-formats-plugins qt6-translations-l10n fonts-dejavu-core fonts-liberation2 xdg-utils
    # tests
    sqlite3 mdbtools xvfb x11-apps x11-utils xterm openbox poppler-utils python3-openpyxl python3-vobject python3-dbus dbus-daemon
    mariadb-server mariadb-client postgresql postgresql-client radicale lighttpd curl
    clang libclang-rt-14-dev
    desktop-file-utils appstream strace dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
