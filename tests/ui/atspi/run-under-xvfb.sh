#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private X server (Xvfb) with a private D-Bus session bus and the
# accessibility bus with its registry, as a desktop with a screen reader would have them; the
# program under test, started by the command, then shows its accessible tree over AT-SPI.
#
#   run-under-xvfb.sh COMMAND...
#
# Exit status 77 (a skip for ctest) when a piece of that desktop is missing.
set -euo pipefail

skip() {
  echo "SKIP: $*" >&2
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is missing (Debian package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (dbus)"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi-bus-launcher is missing (at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (python3-pyatspi)"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor given.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 300); do
  if read -r -t 0.1 display <&"$display_fd"; then break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
done
[ -n "$display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
exec {display_fd}<&-

export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The private desktop keeps its settings and caches in the folder that goes with it: a screen
# reader turns the desktop's accessibility setting on, which the accessibility bus saves.
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
# Qt's bridge normally waits for a screen reader to ask for it; here the test is the reader.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export QT_QPA_PLATFORM=xcb
export NO_AT_BRIDGE=0
unset WAYLAND_DISPLAY

# A window manager activates the program's window, as on a desktop: keyboard shortcuts and
# the focused state depend on an active window.
command -v openbox >/dev/null || skip "openbox is missing (Debian package openbox)"
command -v xprop >/dev/null || skip "xprop is missing (Debian package x11-utils)"

# The accessibility bus and its registry (at-spi2-registryd, started on that bus) live and
# die with the private session bus, and so does the window manager.
exec dbus-run-session -- bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
  "$0" --launch-immediately >/dev/null 2>&1 &
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
         org.a11y.Bus.GetAddress >/dev/null 2>&1; then break; fi
    sleep 0.1
  done
  "${@:1}"
' "$launcher" "$@"
