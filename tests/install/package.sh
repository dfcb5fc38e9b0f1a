#!/usr/bin/env bash
# package.sh BUILD-DIR VERSION SCRIPTS-DIR
# Builds the Debian package, checks its control fields, unpacks it and starts the unpacked
# program in a real X server as a user who cannot write beside the executable: the window
# paints, its WM_CLASS is the one the desktop entry names, and after it closes its settings
# are in $XDG_DATA_HOME/ravelo and nothing was written beside the executable.
set -euo pipefail

if [ "${1:-}" = --inside-x ]; then
    # Second half, inside with-xvfb: run the unpacked program and close it with its own button.
    scratch=$2
    shift 2
    exe=$scratch/unpacked/usr/bin/ravelo
    out=$scratch/hook/stdout
    env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER \
        HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/home/config" \
        XDG_CACHE_HOME="$scratch/home/cache" XDG_RUNTIME_DIR="$scratch/runtime" \
        RAVELO_TEST_HOOK="$scratch/hook" "$@" "$exe" >"$out" 2>"$scratch/hook/stderr" &
    pid=$!
    for _ in $(seq 200); do
        grep -q '^ravelo-test: frame ' "$out" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q '^ravelo-test: frame ' "$out"; then
        echo "FAIL: the unpacked program did not paint its window" >&2
        cat "$out" "$scratch/hook/stderr" >&2
        kill "$pid" 2>/dev/null
        exit 1
    fi
    window=$(sed -n 's/^ravelo-test: first-paint .*window=\([0-9]*\).*/\1/p' "$out")
    xprop -id "$window" WM_CLASS >"$scratch/wmclass"
    read -r x y < <(sed -n 's/^ravelo-test: button 終了 \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out")
    sleep 0.3
    xdotool mousemove --window "$window" "$x" "$y" click 1
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program did not close on its exit button" >&2
        kill "$pid"
        exit 1
    fi
    wait "$pid"
    exit
fi

build=$1 version=$2 scripts=$3
scratch=$(mktemp -d)
# The unpacked usr/bin may have been made read-only below.
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
debs=("$scratch"/out/ravelo_"$version"-1_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { ls -R "$scratch/out" >&2; bad "no ravelo_$version-1 package"; exit 1; }
deb=${debs[0]}

info=$(dpkg-deb -I "$deb")
echo "$info"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = ravelo ] || bad "Package: $(field Package)"
[ "$(field Version)" = "$version-1" ] || bad "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || bad "no Maintainer"
[ "$(field Section)" = games ] || bad "Section: $(field Section)"
# Computed from the executables and modules by dpkg-shlibdeps: every library they load must come from a
# package the Depends field names.
dpkg-deb -x "$deb" "$scratch/unpacked"
depends=$(field Depends)
# One package name a line: versions dropped, alternatives each on a line of their own.
depends_names=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | sed 's/^ *//; s/ *$//')
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
# The modules the program loads on first use count as much as the executables.
for module in keys print secret; do
    [ -f "$scratch/unpacked/usr/lib/ravelo/ravelo-$module.so" ] || bad "no module ravelo-$module.so"
done
for exe in "$scratch"/unpacked/usr/bin/* "$scratch"/unpacked/usr/lib/ravelo/*.so \
    "$scratch"/unpacked/usr/libexec/ravelo/*; do
    for lib in $(readelf -d "$exe" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
        pkg=$(dpkg -S "*/$multiarch/$lib" 2>/dev/null | head -n 1 | cut -d: -f1)
        [ -n "$pkg" ] || { bad "no package holds $lib"; continue; }
        grep -Fxq "$pkg" <<<"$depends_names" || bad "$(basename "$exe") needs $lib of $pkg; Depends: $depends"
    done
done
grep -Fq ", libqt6widgets6 " <<<"$depends" || bad "Depends lacks libqt6widgets6"
# poppler is the PDF helper's alone: the program's start-up never loads it.
for exe in ravelo ravelo-analyse; do
    readelf -d "$scratch/unpacked/usr/bin/$exe" | grep -q 'Shared library: \[libpoppler' &&
        bad "$exe links poppler"
done
# Nor does it load what its modules bring: they are opened on first use.
for lib in libQt6PrintSupport libXtst libwayland-client libsecret; do
    readelf -d "$scratch/unpacked/usr/bin/ravelo" | grep -q "Shared library: \[$lib" &&
        bad "ravelo links $lib, which a module should bring"
done
[ -x "$scratch/unpacked/usr/libexec/ravelo/ravelo-pdfpage" ] || bad "no PDF helper"
recommends=$(field Recommends)
for p in fonts-ipafont-gothic fonts-liberation2 xdg-utils "gnome-keyring | keepassxc | kwalletmanager" qt6-wayland; do
    grep -Fq "$p" <<<"$recommends" || bad "Recommends lacks $p: $recommends"
done

mkdir -p "$scratch/home" "$scratch/data" "$scratch/hook" "$scratch/runtime"
chmod 700 "$scratch/runtime"
# The installed program runs as a user who cannot write its folder. Root can write anywhere,
# so as root the program runs as nobody.
runas=()
if [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$scratch/home" "$scratch/data" "$scratch/hook" "$scratch/runtime"
    runas=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod a-w "$scratch/unpacked/usr/bin"
fi
"$scripts/with-xvfb" --wm "$0" --inside-x "$scratch" "${runas[@]}" || bad "the unpacked program"

class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$scratch/wmclass" 2>/dev/null)
wmclass=$(sed -n 's/^StartupWMClass=//p' "$scratch"/unpacked/usr/share/applications/*.desktop)
[ -n "$class" ] && [ "$class" = "$wmclass" ] ||
    bad "the window's WM_CLASS ($(cat "$scratch/wmclass" 2>/dev/null)) is not StartupWMClass=$wmclass"

[ -f "$scratch/data/ravelo/ravelo.ini" ] || bad "no settings file in \$XDG_DATA_HOME/ravelo"
[ -d "$scratch/data/ravelo/QA" ] || bad "no quiz folder in \$XDG_DATA_HOME/ravelo"
beside=$(ls -A "$scratch/unpacked/usr/bin" | LC_ALL=C sort | tr '\n' ' ')
[ "$beside" = "ravelo ravelo-analyse " ] || bad "files beside the executable: $beside"
[ ! -e "$scratch/home/.local/share/ravelo" ] || bad "files in ~/.local/share despite XDG_DATA_HOME"

[ "$fail" = 0 ] && echo "package: all checks passed"
exit "$fail"
