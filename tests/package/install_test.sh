#!/usr/bin/env bash
# The installation a distribution ships: `cmake --install` into a fresh prefix puts a valid
# menu entry, valid software-centre data, every icon size and readable manual pages in place,
# and the installed programs answer --help, --version and a wrong option without a window.
#   install_test.sh BUILD_DIR
set -u
build=$1
for tool in desktop-file-validate appstreamcli man identify; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
id=net.pinfallgames.PinfallSolitaire

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

desktop="$prefix/share/applications/$id.desktop"
[ -f "$desktop" ] || fail "no desktop file at $desktop"
desktop-file-validate "$desktop" || fail "the desktop file is not valid"
grep -q "^StartupWMClass=$id$" "$desktop" || fail "the desktop file does not name the window's class"
for lang in de fr es ru; do
    grep -q "^Comment\[$lang\]=." "$desktop" || fail "the desktop file has no $lang comment"
done

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || { echo "$out"; fail "the metainfo is not valid"; }
echo "$out" | grep -E "^(E|W):" && fail "the metainfo has errors or warnings"

for size in 16 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size} px icon"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size} px icon is $(identify -format '%wx%h' "$icon")"
done

for page in man6/pinfall.6 man1/pinfall-level.1 man1/pinfall-data.1 man6/tamsel-demo.6; do
    file="$prefix/share/man/$page.gz"
    [ -f "$file" ] || fail "no manual page $page"
    text=$(MANWIDTH=80 man -l "$file" 2>"$prefix/man.err") || fail "man -l $page failed: $(cat "$prefix/man.err")"
    [ -s "$prefix/man.err" ] && fail "man -l $page warned: $(cat "$prefix/man.err")"
    for section in NAME SYNOPSIS DESCRIPTION; do
        echo "$text" | grep -q "^$section" || fail "$page has no $section"
    done
done
man -l "$prefix/share/man/man6/pinfall.6.gz" 2>/dev/null | grep -q "XDG_DATA_HOME" ||
    fail "pinfall(6) does not tell where the saves go"

[ -f "$prefix/share/doc/pinfall/copyright" ] || fail "no copyright file"
[ -d "$prefix/share/pinfall/Resources" ] || fail "no data in share/pinfall/Resources"

# The command lines, with no display at all: none of this may need a window.
for program in games/pinfall bin/pinfall-level bin/pinfall-data; do
    bin="$prefix/$program"
    program=$(basename "$program")
    [ -x "$bin" ] || fail "$program is not installed"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --help 2>&1)
    status=$?
    [ "$status" = 0 ] || fail "$program --help exited with $status"
    echo "$out" | grep -q "usage" || fail "$program --help printed no usage: $out"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --version 2>&1)
    [ "$?" = 0 ] || fail "$program --version failed"
    echo "$out" | grep -Eq "^$program [0-9]+\.[0-9]+\.[0-9]+$" || fail "$program --version printed: $out"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$bin" --no-such-option 2>&1)
    status=$?
    [ "$status" = 2 ] || fail "$program --no-such-option exited with $status, not 2"
    echo "$out" | grep -q "usage" || fail "$program --no-such-option printed no usage: $out"
done
env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/games/pinfall" --bogus 2>&1 | grep -q "no display" &&
    fail "a wrong option tried to open a window"
echo "PASS"
