#!/usr/bin/env bash
# Sets up the machine, builds the program and starts the restaurant edition.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/restaurant/restoran "$@"
