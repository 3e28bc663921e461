#!/usr/bin/env bash
# Builds the Debian package, checks its name, its Depends and lintian's
# verdict (no error, no warning), unpacks it into a scratch root and runs the
# packaged companion from there: the platforms, and a title put and listed
# again in a data folder of its own.
# Usage: CPACK=cpack test_package.sh BUILD_DIR. Exit 77 (skipped) without
# dpkg-deb and dpkg-shlibdeps: scripts/install-deps.sh installs them.
set -euo pipefail
build=$1
for tool in dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 77; }
done

source "$(dirname "$0")/scratch.sh"
"$CPACK" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }


version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
package=$scratch/out/discotario_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || { ls "$scratch/out" >&2; echo "FAIL: no $package" >&2; exit 1; }

# Computed from the programs, and what the program needs that it does not link.
depends=$(dpkg-deb -f "$package" Depends)
names=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6multimedia6 libqt6printsupport6 \
    libqt6svg6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good qt6-translations-l10n; do
    grep -qxF "$needed" <<<"$names" || fail "Depends lacks $needed: $depends"
done
for field in Maintainer Description Section Priority; do
    [ -n "$(dpkg-deb -f "$package" "$field")" ] || fail "no $field"
done

if command -v lintian >/dev/null; then
    ! lintian "$package" 2>&1 | grep -E '^(E|W):' || fail "lintian reports errors or warnings"
else
    echo "lintian is missing: the package is not checked by it" >&2
fi

root=$scratch/root
dpkg-deb -x "$package" "$root"
cli=$root/usr/bin/discotario-cli
[ "$("$cli" platforms | cut -f1 | paste -sd ' ')" = "Dreamcast DVD PC Musica PSX Programas" ] ||
    fail "the packaged companion lists other platforms"
mkdir "$scratch/data"
"$cli" --data-dir "$scratch/data" put psx "Canción" --cds 2 || fail "put"
"$cli" --data-dir "$scratch/data" put psx "Aventura" || fail "put"
[ "$("$cli" --data-dir "$scratch/data" list psx | paste -sd '|')" = "Canción|Aventura" ] ||
    fail "list does not give back what put stored"
[ -f "$root/usr/share/discotario/ayuda/menu_principal.htm" ] || fail "no help page in the package"

exit $failed
