#!/usr/bin/env bash
# Builds Rendalo, lays out the application folder app/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DRENDALO_TESTS=OFF \
  -DRENDALO_BENCH=OFF >/dev/null
cmake --build build-release
./scripts/layout-app build-release app
exec app/Rendalo
