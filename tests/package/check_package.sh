#!/usr/bin/env bash
# The Debian package of a build: CPack makes it; it holds the programs, the
# shipped files, the desktop entry and the icon; dpkg installs it on this
# machine and the installed programs start. Usage: check_package.sh BUILD_DIR VERSION
# Exit 77 (skipped) where installing is not allowed: not root, or the program
# already installed by someone else.
set -euo pipefail
build=$1
version=$2
package=kalmorinde-zvk

fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg desktop-file-validate; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh --tests"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb=$(echo "$work"/${package}_*.deb)
[ -f "$deb" ] || fail "no package in $work"

listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in ./usr/bin/kalmorinde-zvk ./usr/bin/zvk-tool \
            ./usr/share/kalmorinde-zvk/data/ZVK_mini_2021.csv ./usr/share/kalmorinde-zvk/data/cty_wt.dat \
            ./usr/share/kalmorinde-zvk/data/SMTP.csv ./usr/share/kalmorinde-zvk/data/Frequences_limites.ini \
            ./usr/share/kalmorinde-zvk/data/help/KALMORINDE_ZVK.html ./usr/share/kalmorinde-zvk/data/help/MERIZAN.html \
            ./usr/share/applications/kalmorinde-zvk.desktop \
            ./usr/share/icons/hicolor/scalable/apps/kalmorinde-zvk.svg; do
    grep -qxF "$file" <<<"$listing" || fail "$file is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6serialport6 libcurl4; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in libhamlib-utils hamradio-files libqt6sql6-psql; do
    grep -q "$wanted" <<<"$recommends" || fail "$wanted is not recommended: $recommends"
done
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/kalmorinde-zvk.desktop" || fail "invalid desktop entry"
echo "package $(basename "$deb") built and checked"

if [ "$(id -u)" -ne 0 ]; then
    echo "installing needs root: the installation is not tried"
    exit 77
fi
# One installation at a time on this machine: builds of several worktrees may
# run this check together.
exec 9>/tmp/kalmorinde-zvk-package-check.lock
flock 9
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "$package is already installed here: it is not replaced (dpkg -r $package to let this check run)"
    exit 77
fi
# dpkg waits for nobody: another installation going on makes it fail at once.
with_dpkg() {
    for _ in $(seq 1 120); do
        if "$@" >"$work/dpkg.log" 2>&1; then return 0; fi
        grep -q 'lock' "$work/dpkg.log" || { cat "$work/dpkg.log"; return 1; }
        sleep 1
    done
    cat "$work/dpkg.log"
    return 1
}
with_dpkg dpkg -i "$deb" || fail "dpkg could not install the package"
remove() { with_dpkg dpkg -r "$package" || echo "dpkg -r $package failed" >&2; rm -rf "$work"; }
trap remove EXIT

[ "$(/usr/bin/kalmorinde-zvk --version)" = "kalmorinde-zvk $version" ] || fail "kalmorinde-zvk --version"
[ "$(/usr/bin/zvk-tool --version)" = "zvk-tool $version" ] || fail "zvk-tool --version"
# Installed, it reads the shipped files of the install and keeps the
# operator's files in the user's data folder.
help=$(HOME="$work/home" XDG_DATA_HOME= /usr/bin/kalmorinde-zvk --help)
grep -qxF "Fichiers livrés avec le programme : /usr/share/kalmorinde-zvk/data" <<<"$help" || fail "shipped folder: $help"
grep -qxF "Fichiers de travail, comptes rendus et réglages : $work/home/.local/share/KALMORINDE_ZVK" <<<"$help" \
    || fail "operator's folder: $help"
# The member list keeps its own date: the station window shows it.
list=share/kalmorinde-zvk/data/ZVK_mini_2021.csv
[ "$(stat -c %Y "/usr/$list")" = "$(stat -c %Y "$build/bin/data/ZVK_mini_2021.csv")" ] || fail "$list lost its date"
echo "installed with dpkg -i, started, removed"
