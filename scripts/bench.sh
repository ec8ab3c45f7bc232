#!/usr/bin/env bash
# Builds, then runs the benchmarks: the plug-in driven as a host drives it, the
# selection panel and utilities, building a job, the application server under load.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
bin="${BUILD_DIR:-build}/bin"
"$bin/plugin_bench"
"$bin/ox_bench"
"$bin/job_bench"
"$bin/appserver_bench"
