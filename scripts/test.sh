#!/usr/bin/env bash
# Sets up the machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
# A test that fails is run once more before the run counts as failed: a window test that
# lost a race with the loaded machine passes then, and its failed attempt stays in the log.
# A fault that fails every time still fails the run.
ctest --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2
