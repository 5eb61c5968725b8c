#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks what it holds and
# what it depends on; lintian, where installed, must report no errors.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
debs=("$work"/velmora_*.deb)
deb=${debs[0]}
[[ -f "$deb" ]] || fail "no package"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/velmora /usr/bin/scrivane /usr/bin/velmora-editor /usr/bin/velmora-db \
    /usr/lib/velmora/velmora /usr/lib/velmora/bin/scrivane /usr/lib/velmora/bin/editor \
    /usr/lib/velmora/bin/velmora-db /usr/lib/velmora/bin/velmora-send /usr/lib/velmora/bin/velmora-jetread \
    /usr/lib/velmora/setup/_bt_mini.ini /usr/lib/velmora/help/handbuch.html \
    /usr/share/applications/de.brakkow.Velmora.desktop \
    /usr/share/applications/de.brakkow.Scrivane.desktop \
    /usr/share/applications/de.brakkow.Editor.desktop \
    /usr/share/metainfo/de.brakkow.Velmora.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/de.brakkow.Velmora.png \
    /usr/share/icons/hicolor/scalable/apps/de.brakkow.Scrivane.svg; do
    grep -qxF "$path" "$work/contents" || fail "$path missing from the package"
done
! grep -qxF /usr/bin/editor "$work/contents" || fail "the package takes /usr/bin/editor"
! grep -q '_test$' "$work/contents" || fail "the package holds test suites"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libsqlite3-0 libqt6sql6-sqlite; do
    [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package: $depends"
done

if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >&2 || fail "lintian reports errors"
fi
echo "package $(basename "$deb"): ok"
