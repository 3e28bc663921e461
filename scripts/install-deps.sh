#!/usr/bin/env bash
# Installs the Debian packages Discotario needs to build, test and run, when
# some are missing. As root it runs apt-get; otherwise it prints the command.
# With --fuzz it adds clang and its libFuzzer, for the fuzz targets.
set -euo pipefail

packages=(
    cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libqt6svg6
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    xvfb xauth poppler-utils
    fonts-liberation2
    desktop-file-utils appstream man-db bash-completion file dpkg-dev lintian
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

command="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  $command" >&2
    exit 1
fi
echo "Installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
