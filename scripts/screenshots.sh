#!/usr/bin/env bash
# Takes the README's pictures of every window from the real program under
# Xvfb with a window manager (packages xvfb, openbox, xdotool, imagemagick),
# on a small sample catalogue, into docs/. Needs a build in BUILD_DIR
# (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
docs=$PWD/docs
scratch=$(mktemp -d)
display=:$((90 + RANDOM % 100))
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

cli() { "$build/src/cli/discotario-cli" --data-dir "$scratch/data" "$@"; }
mkdir -p "$scratch/data" "$scratch/run"
chmod 700 "$scratch/run"
cli put psx "Carreras 2" --cds 2 --minutes "74 " --crack No --format Pal --others "copia directa"
cli put psx "Aventura" --cds 1 --minutes "80 " --crack Si --format Ntsc
cli put psx "Plataformas 3" --cds 1 --minutes "74 " --crack No --format Pal
cli put psx "Carreras de motos" --cds 3 --minutes "80 " --crack Si --format Pal

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display XDG_RUNTIME_DIR=$scratch/run HOME=$scratch
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$build/src/app/discotario" --data-dir "$scratch/data" >/dev/null 2>&1 &
pids+=($!)

# The active window once its title is `title`.
active() {
    for _ in $(seq 50); do
        local window
        window=$(xdotool getactivewindow 2>/dev/null || true)
        if [ -n "$window" ] && [ "$(xdotool getwindowname "$window")" = "$1" ]; then
            echo "$window"
            return
        fi
        sleep 0.1
    done
    echo "no window \"$1\"" >&2
    exit 1
}
shoot() {  # window, picture name: the window with its frame
    sleep 0.5
    import -frame -window "$1" "$docs/$2.png"
}
# Opens a window through the menu: the menu's key, then Down presses.
from_menu() {
    xdotool key --window "$main" "alt+$1"
    sleep 0.3
    for ((i = 0; i < $2; i++)); do xdotool key Down; done
    xdotool key Return
}

main=$(active Discotario)
xdotool mousemove --window "$main" 460 45 click 1  # the PlayStation button
shoot "$main" main-window

from_menu a 0 && shoot "$(active Datos)" entry-dialog && xdotool key Escape
from_menu a 1 && shoot "$(active "Exportar a Html")" export-window && xdotool key Escape
from_menu a 2 && shoot "$(active Imprimir)" print-window && xdotool key Escape
from_menu e 0 && shoot "$(active Buscar)" search-window && xdotool key Escape
from_menu e 2 && shoot "$(active Opciones)" options-window && xdotool key Escape
from_menu y 1 && shoot "$(active "Agradecimientos a...")" acknowledgements && xdotool key Escape
from_menu y 2 && shoot "$(active "Acerca de...")" about-box && xdotool key Escape
from_menu a 3  # Salir
wait "${pids[2]}"
