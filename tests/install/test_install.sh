#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks the tree: every file
# in its place and nothing else, the desktop entry, the AppStream metadata
# and the manual pages clean under their validators, and the completion
# offering what a user expects.
# Usage: CMAKE=cmake test_install.sh BUILD_DIR. Exit 77 (skipped) when a
# validator is missing: scripts/install-deps.sh installs them.
set -euo pipefail
build=$1
for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 77; }
done
[ -r /usr/share/bash-completion/bash_completion ] || { echo "bash-completion is missing" >&2; exit 77; }

source "$(dirname "$0")/scratch.sh"
root=$scratch/root
DESTDIR=$root "$CMAKE" --install "$build" --prefix /usr >/dev/null


id=example.discotario.Discotario
expected=(
    usr/bin/discotario
    usr/bin/discotario-cli
    usr/share/applications/$id.desktop
    usr/share/bash-completion/completions/discotario-cli
    usr/share/discotario/ayuda/menu_principal.htm
    usr/share/doc/discotario/README.md
    usr/share/doc/discotario/changelog.gz
    usr/share/doc/discotario/copyright
    usr/share/icons/hicolor/scalable/apps/$id.svg
    usr/share/man/man1/discotario-cli.1.gz
    usr/share/man/man1/discotario.1.gz
    usr/share/metainfo/$id.metainfo.xml
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
while IFS= read -r picture; do
    expected+=("usr/share/doc/discotario/docs/$picture")
done < <(cd "$(dirname "$0")/../../docs" && find . -name '*.png' | sed 's|^\./||')
diff <(printf '%s\n' "${expected[@]}" | LC_ALL=C sort) \
    <(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the installed files differ from the list (< missing, > unexpected)"

for size in 16 22 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png" |
        grep -q "PNG image data, $size x $size," || fail "icon of size $size is not $size x $size"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=discotario --user-data' "$root/usr/share/applications/$id.desktop" ||
    fail "the menu entry does not start the program on the per-user folder"

appstream=$(appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $appstream"
! grep -E '^(E|W):' <<<"$appstream" || fail "appstreamcli reports errors or warnings"

for page in discotario discotario-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 \
        "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings $page.1: $warnings"
done

# What the completion offers after the words typed so far.
complete_words() {
    bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        shift
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _discotario_cli
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
    ' completion "$root/usr/share/bash-completion/completions/discotario-cli" discotario-cli "$@"
}
check_completion() {
    local expected=$1
    shift
    local offered
    offered=$(cd "$scratch/work" && complete_words "$@")
    [ "$offered" = "$expected" ] || fail "completion of '$*': '$offered', expected '$expected'"
}
mkdir -p "$scratch/work/catalogo/copias/"{2026-12-12_080000,2026-12-13_090000}
touch "$scratch/work/lista.htm" "$scratch/work/Psx.dat" "$scratch/work/titulos.csv"
check_completion "delete" de
check_completion "--data-dir" --data
check_completion "catalogo" --data-dir ""
check_completion "list" --user-data li
check_completion "DVD Dreamcast" list D
check_completion "PSX" show --data-dir=catalogo PS
check_completion "catalogo lista.htm" export psx ""
check_completion "catalogo titulos.csv" import psx ""
check_completion "csv" cs
check_completion "2026-12-12_080000 2026-12-13_090000" --data-dir catalogo restore ""
check_completion "DVD Dreamcast" --data-dir=catalogo restore 2026-12-12_080000 D
check_completion "" restore ""
check_completion "" put psx ""
check_completion "--cds --crack" put psx Aventura --c
check_completion "Psx.dat catalogo lista.htm titulos.csv" scramble ""

exit $failed
