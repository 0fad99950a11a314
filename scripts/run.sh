#!/usr/bin/env bash
# Installs what is missing, builds the desktop program Vazorarer and starts it. Without a display
# it says so and points to the command-line front end, which needs none.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_TESTS=OFF >/dev/null
cmake --build build --parallel "$(nproc)" --target Vazorarer tavrin

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'MESSAGE'
There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the desktop program
Vazorarer cannot open its window. Every engine is reachable without one through the command.
Set the data folder up with the shipped libraries first, as the program's first start would:

    ./build/tavrin setup
    ./build/tavrin list
    ./build/tavrin --help
MESSAGE
  exit 1
fi
exec ./build/Vazorarer
