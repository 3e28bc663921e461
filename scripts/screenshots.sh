#!/usr/bin/env bash
# Takes the README's pictures of every window from the real program under
# Xvfb with a window manager (packages xvfb, openbox, xdotool, imagemagick),
# on a small sample catalogue, once per look: the plain desktop into docs/,
# a dark desktop palette into docs/dark/ and 200% scale into
# docs/scale-200/. Needs a build in BUILD_DIR (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
docs=$PWD/docs
scratch=$(mktemp -d)
pids=()
stop_all() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    pids=()
}
cleanup() {
    stop_all
    rm -rf "$scratch"
}
trap cleanup EXIT

cli() { "$build/src/cli/discotario-cli" --data-dir "$scratch/sample" "$@"; }
mkdir -p "$scratch/sample" "$scratch/run" "$scratch/.config"
chmod 700 "$scratch/run"
cli put psx "Carreras 2" --cds 2 --minutes "74 " --crack No --format Pal --others "copia directa"
cli put psx "Aventura" --cds 1 --minutes "80 " --crack Si --format Ntsc
cli put psx "Plataformas 3" --cds 1 --minutes "74 " --crack No --format Pal
cli put psx "Carreras de motos" --cds 3 --minutes "80 " --crack Si --format Pal

# A dark colour scheme as a KDE desktop keeps it: Qt reads the palette and the
# widget style from it whenever the desktop says it is KDE.
cat >"$scratch/.config/kdeglobals" <<'EOF'
[KDE]
widgetStyle=Fusion

[Colors:Window]
BackgroundNormal=42,46,50
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=27,30,32
BackgroundAlternate=35,38,41
ForegroundNormal=252,252,252
ForegroundLink=29,153,243
ForegroundVisited=155,89,182

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
EOF
dark=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5)

export XDG_RUNTIME_DIR=$scratch/run HOME=$scratch
unset XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION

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

# The window with its frame into the tour's folder as `name`.png.
shoot() {  # window, name
    sleep 0.5
    import -frame -window "$1" "$folder/$2.png"
}
# Opens a window through the main window's menu: the menu's key, then Down
# presses.
from_menu() {
    xdotool key --window "$main" "alt+$1"
    sleep 0.3
    for ((i = 0; i < $2; i++)); do xdotool key Down; done
    xdotool key Return
}

# Every window of the program into `folder`, on a screen `scale` times the
# usual one, the program started with the environment given after them
# (VAR=value...).
tour() {
    local folder=$1 scale=$2
    shift 2
    local display=:$((90 + RANDOM % 100))
    mkdir -p "$folder"
    rm -f "$folder"/*.png
    rm -rf "$scratch/data"
    cp -r "$scratch/sample" "$scratch/data"

    Xvfb "$display" -screen 0 "$((1024 * scale))x$((768 * scale))x24" -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=$display
    sleep 1
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    env QT_SCALE_FACTOR="$scale" "$@" "$build/src/app/discotario" --data-dir "$scratch/data" \
        >/dev/null 2>&1 &
    local program=$!

    local main
    main=$(active Discotario)
    # The PlayStation button (positions in pixels of the usual screen)
    xdotool mousemove --window "$main" $((460 * scale)) $((45 * scale)) click 1
    shoot "$main" main-window

    from_menu a 0 && shoot "$(active Datos)" entry-dialog && xdotool key Escape
    from_menu a 1 && shoot "$(active "Exportar a Html")" export-window && xdotool key Escape
    from_menu a 2 && shoot "$(active Imprimir)" print-window && xdotool key Escape
    from_menu e 0 && shoot "$(active Buscar)" search-window && xdotool key Escape
    from_menu e 2
    local options
    options=$(active Opciones)
    # The names' text sample, black as the colour dialog first offers it: the
    # sample shows it as the list does.
    xdotool mousemove --window "$options" $((391 * scale)) $((45 * scale)) click 1
    active "Selecciona color" >/dev/null && xdotool key Return
    shoot "$options" options-window && xdotool key Escape
    from_menu y 1 && shoot "$(active "Agradecimientos a...")" acknowledgements && xdotool key Escape
    from_menu y 2 && shoot "$(active "Acerca de...")" about-box && xdotool key Escape
    from_menu a 3  # Salir
    wait "$program"
    stop_all
}

tour "$docs" 1
tour "$docs/dark" 1 "${dark[@]}"
tour "$docs/scale-200" 2
