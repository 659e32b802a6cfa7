#!/usr/bin/env bash
# Builds Scrib, generates the sample archive into build/bin (db/, discs/, config/) and starts
# the viewer on it. Extra arguments go to the viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja
# Only what this script starts: the viewer with its plug-ins, scrib-tool and the sample archive
# (the test command builds the tests and benchmarks).
cmake --build build -j "$(nproc)" --target scrib plugins scrib-tool sample_archive
export SCRIB_CONFIG_DIR="$PWD/build/bin/config"
if [ -x build/bin/scrib ]; then
  exec build/bin/scrib "$@"
else
  exec build/bin/scrib-tool info build/bin/db
fi
