#!/usr/bin/env bash
# Builds Discotario and starts it on its data folder (DISCOTARIO_HOME,
# default ~/Discotario), where it keeps its six data files and finds its help.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
home=${DISCOTARIO_HOME:-$HOME/Discotario}
mkdir -p "$home"
cp -r ayuda "$home/"
exec build/src/app/discotario --data-dir "$home" "$@"
