#!/usr/bin/env bash
# The Debian package: cpack builds pinfall_<version>_<arch>.deb, lintian finds no error in it,
# and the game unpacked from it into an empty root starts from there (its data found from its
# own prefix, never from the build), shows its title and ends with 148 on a close request.
#   deb_test.sh BUILD_DIR WM_CLOSE
set -u
build=$(realpath "$1")
wm_close=$(realpath "$2")
. "$(dirname "$0")/../e2e/lib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
need_display
command -v import >/dev/null || skip "ImageMagick's import is not installed"
make_sandbox
work="$sandbox/package"
mkdir -p "$work"

cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pinfall_*_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no pinfall_<version>_<arch>.deb: $(ls "$work")"
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2" || fail "the dependencies miss SDL2: $(dpkg-deb -f "$deb" Depends)"

# lintian: no errors; the warnings left are listed.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
grep -q "^E:" "$work/lintian.log" && fail "lintian found errors"

root="$sandbox/root"
dpkg-deb -x "$deb" "$root"
game="$root/usr/games/pinfall"
[ -x "$game" ] || fail "the package holds no /usr/games/pinfall"
trace="$sandbox/trace.log"
# Started from another folder, with the build far away: the data must come from the root.
cd "$sandbox/cwd"
launch_game 30 "$trace" "$sandbox/stderr.log" env PINFALL_TRACE=1 "$game" ||
    fail "the unpacked game showed no window within 30 s"
wait_until 30 grep -q '^window title shown' "$trace" || fail "the unpacked game did not reach its title"
see 20 "the title" title_shown
[ -n "${PINFALL_E2E_SHOTS:-}" ] && convert "$shot" "$PINFALL_E2E_SHOTS/package_title.png"
[ -e "/proc/$game_pid/cwd" ] && case "$(readlink "/proc/$game_pid/cwd")" in
    "$root"/*) ;;
    *) fail "the unpacked game reads its data from $(readlink "/proc/$game_pid/cwd")" ;;
esac
close_game_window 10
[ "$status" = 148 ] || fail "the unpacked game ended with $status, not 148"
[ -d "$XDG_DATA_HOME/PinfallGames/PinfallSolitaire" ] || fail "the game saved nothing in the fresh XDG_DATA_HOME"
echo "PASS"
