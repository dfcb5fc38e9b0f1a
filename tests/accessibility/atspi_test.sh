#!/usr/bin/env bash
# The built program on a real X server with the accessibility bus of a private session: a digit
# typed into the grid is read back by a screen reader's client as the cell's name.
# atspi_test.sh PROGRAM READCELL
set -euo pipefail
program=$1 readcell=$2
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/bus.log" 2>&1 &
# The bus is up once the session bus knows its name.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done

cp "$program" "$dir/ravelo"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 RAVELO_TEST_HOOK="$dir/hook" \
    "$dir/ravelo" >"$dir/out.log" 2>&1 &
for _ in $(seq 200); do
    grep -q '^ravelo-test: first-paint' "$dir/out.log" 2>/dev/null && break
    sleep 0.05
done
window=$(sed -n 's/^ravelo-test: first-paint ms=[0-9]* window=\([0-9]*\).*/\1/p' "$dir/out.log")
[ -n "$window" ] || { echo "FAIL: the window was not painted"; cat "$dir/out.log"; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" 7

name=""
for _ in $(seq 50); do
    name=$(/usr/bin/python3 "$readcell" 1 1 2>"$dir/read.log") || true
    case "$name" in *7*) break ;; esac
    sleep 0.2
done
echo "cell 1,1 reads: $name"
case "$name" in
    "1行1列 7 初期配置"*) echo "1 passed, 0 failed" ;;
    *) echo "FAIL: expected the typed 7 as a given in row 1, column 1"; cat "$dir/read.log"; exit 1 ;;
esac
