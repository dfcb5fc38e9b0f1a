#!/usr/bin/env bash
# installed-files.sh BUILD-DIR VERSION ICON-CHECK
# Installs the build into a scratch root (DESTDIR, prefix /usr) and checks what a desktop and
# a user meet there: the file list, the desktop entry and metainfo as their validators see
# them, one application id throughout, the man pages, the icons, and --help / --version
# answered without a display.
set -euo pipefail
build=$1 version=$2 iconcheck=$3
app_id=io.github.ravelo.Ravelo

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; exit 1; }

expected=$(cat <<LIST
usr/bin/ravelo
usr/bin/ravelo-analyse
usr/lib/ravelo/ravelo-keys.so
usr/lib/ravelo/ravelo-print.so
usr/lib/ravelo/ravelo-secret.so
usr/libexec/ravelo/ravelo-pdfpage
usr/share/applications/$app_id.desktop
usr/share/icons/hicolor/128x128/apps/$app_id.png
usr/share/icons/hicolor/16x16/apps/$app_id.png
usr/share/icons/hicolor/24x24/apps/$app_id.png
usr/share/icons/hicolor/256x256/apps/$app_id.png
usr/share/icons/hicolor/32x32/apps/$app_id.png
usr/share/icons/hicolor/48x48/apps/$app_id.png
usr/share/icons/hicolor/64x64/apps/$app_id.png
usr/share/icons/hicolor/scalable/apps/$app_id.svg
usr/share/man/man1/ravelo-analyse.1.gz
usr/share/man/man1/ravelo.1.gz
usr/share/metainfo/$app_id.metainfo.xml
LIST
)
actual=$(cd "$root" && find . -mindepth 1 ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
    bad "installed files differ from the expected list"
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
fi
for exe in ravelo ravelo-analyse; do
    [ -x "$root/usr/bin/$exe" ] || bad "usr/bin/$exe is not executable"
done

desktop=$root/usr/share/applications/$app_id.desktop
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || bad "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$scratch/as.log" 2>&1 ||
    { cat "$scratch/as.log" >&2; bad "appstreamcli validate"; }

# One id names the desktop entry, its icon, the metainfo and its launchable.
key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ "$(key Icon)" = "$app_id" ] || bad "Icon=$(key Icon)"
[ "$(key Exec)" = ravelo ] || bad "Exec=$(key Exec)"
[ "$(key Categories)" = "Game;LogicGame;" ] || bad "Categories=$(key Categories)"
grep -q '^Name\[ja\]=' "$desktop" || bad "no Japanese name"
grep -q "<id>$app_id</id>" "$metainfo" || bad "metainfo id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    bad "metainfo launchable"
grep -q '<screenshot' "$metainfo" || bad "no screenshot in the metainfo"
# The newest release listed is the one being installed.
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || bad "the metainfo's newest release is $newest, the build is $version"

# Without any display: Qt must not start for these.
noDisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
out=$("${noDisplay[@]}" "$root/usr/bin/ravelo" --version 2>"$scratch/err") || bad "--version failed"
[ "$(head -n 1 <<<"$out")" = "ravelo $version" ] || bad "--version said: $out"
[ ! -s "$scratch/err" ] || { cat "$scratch/err" >&2; bad "--version wrote to standard error"; }
out=$("${noDisplay[@]}" "$root/usr/bin/ravelo" --help 2>"$scratch/err") || bad "--help failed"
grep -q '^Usage: ravelo' <<<"$out" || bad "--help said: $out"
grep -q 'XDG_DATA_HOME' <<<"$out" || bad "--help does not say where the files are kept"
[ ! -s "$scratch/err" ] || { cat "$scratch/err" >&2; bad "--help wrote to standard error"; }
"$root/usr/bin/ravelo-analyse" --help | grep -q '^Usage: ravelo-analyse' || bad "ravelo-analyse --help"

# The man pages render without a warning, as lintian checks them, and carry the version
# (the sed drops the overstriking that marks bold).
for page in ravelo ravelo-analyse; do
    gz=$root/usr/share/man/man1/$page.1.gz
    text=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$gz" \
        2>"$scratch/man.err" | sed 's/.\x08//g') || bad "man $page failed"
    [ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; bad "man $page warns"; }
    grep -q "^NAME" <<<"$text" || bad "man $page has no NAME section"
    grep -q "Ravelo $version" <<<"$text" || bad "man $page does not carry version $version"
done

RAVELO_ICON_DIR=$root/usr/share/icons/hicolor RAVELO_APP_ID=$app_id QT_QPA_PLATFORM=offscreen \
    "$iconcheck" || bad "the installed icons"

[ "$fail" = 0 ] && echo "installed files: all checks passed"
exit "$fail"
