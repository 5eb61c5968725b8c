#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the menu entries, icons
# and metainfo there, and starts the installed launcher offscreen through its
# bin/ link as a new user would: it must find its program folder and button
# file in the prefix, write its settings into the user's folder, and end
# with exit code 0 when the session asks it to.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net "$prefix"/share/metainfo/de.brakkow.Velmora.metainfo.xml >/dev/null \
    || fail "metainfo"
for entry in "$prefix"/share/applications/*.desktop; do
    icon=$(sed -n 's/^Icon=//p' "$entry")
    program=$(sed -n 's/^Exec=//p' "$entry")
    [[ -x "$prefix/bin/$program" ]] || fail "$entry starts $program, which is not installed"
    for size in 16x16 48x48 256x256; do
        [[ -f "$prefix/share/icons/hicolor/$size/apps/$icon.png" ]] || fail "icon $icon $size"
    done
    [[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "icon $icon svg"
done
[[ -f "$prefix/lib/velmora/help/handbuch.html" ]] || fail "the user guide is not installed"
[[ ! -e "$prefix/bin/editor" ]] || fail "bin/editor would replace the system's editor alternative"

find "$prefix" | sort >"$work/before"
home=$work/home
# A new user's home: the settings folder exists, the documents folder not yet.
mkdir -p "$home/.config"
env -i HOME="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
    strace -f -qq -e trace=openat -o "$work/trace" "$prefix/bin/velmora" >"$work/out" 2>&1 &
tracer=$!
launcher=""
for _ in $(seq 1 200); do
    launcher=${launcher:-$(pgrep -P "$tracer" || true)}
    grep -q '_bt_mini.ini' "$work/trace" 2>/dev/null && break
    sleep 0.1
done
[[ -n "$launcher" ]] || fail "the launcher did not start"
grep -q "\"$prefix/lib/velmora/setup/_bt_mini.ini\", O_RDONLY" "$work/trace" \
    || fail "the button file of the prefix was not read"
sleep 1
kill -TERM "$launcher"
status=0
wait "$tracer" || status=$?
[[ $status -eq 0 ]] || { cat "$work/out" >&2; fail "exit code $status"; }

grep -rqi '\.Width=' "$home/.config/Velmora" || fail "window placement not saved under $home/.config/Velmora"
find "$prefix" | sort >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the run wrote into the prefix"
echo "installed launcher: ok"
