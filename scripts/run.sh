#!/usr/bin/env bash
# The main job: installs what is missing, builds, registers the in-process application
# server and the queue manager, starts the application server's daemon (its queue worker
# runs due jobs through the report's server module), then has the reference host load the
# plug-in, fill the report's conditions with sample values and submit them to that
# server. Prints the job number and the job variant as the server stored it, waits for
# the worker to run the job and prints the paths of the report's files (HTML, CSV,
# workbook), or the reason the run failed.
#
# The data folder is $MVAR52_DATA, else ~/.local/share/mvar52 (drive C, the registry
# file, the server's INI file and database, the sample ERP database and the reports).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
bin="$PWD/${BUILD_DIR:-build}/bin"
# The server module, the host and the registration find the data folder here too.
export MVAR52_DATA="${MVAR52_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/mvar52}"
data="$MVAR52_DATA"
export OX_DRIVE_C="${OX_DRIVE_C:-$data/drive_c}"
ini="$data/server/mvar52-appserver.ini"
mkdir -p "$data/server"
[ -f "$ini" ] || printf '[AppServer]\r\nDatabase=mvar52-appserver.db\r\nRunModules=Y\r\n' >"$ini"
# An INI file of an earlier run: its queue now runs the jobs.
grep -qi '^RunModules=' "$ini" || printf 'RunModules=Y\r\n' >>"$ini"
scripts/register-server.sh "$bin" "$ini"

# The daemon on a free loopback port, stopped when this script ends.
"$bin/mvar52-appserver" --config "$ini" --port 0 serve >"$data/server/serve.log" 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 100); do
  port="$(sed -n 's/^listening on .*:\([0-9]*\)$/\1/p' "$data/server/serve.log")"
  [ -n "$port" ] && break
  kill -0 "$daemon" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "the application server did not start:" >&2
  cat "$data/server/serve.log" >&2
  exit 1
fi
server=(--server "localhost:$port" --server-config "$ini")

answer="$("$bin/mvar52-host" --data "$data/host" "${server[@]}" submit \
  ed01=2024/05 Sp02.edBegin=01-00001 Sp02.edFinal=01-00100 chk03=Y)"
number="$(printf '%s\n' "$answer" | sed -n 's/^    "number": "\([0-9]*\)".*/\1/p')"
if [ -z "$number" ]; then
  echo "the job was not stored:" >&2
  printf '%s\n' "$answer" >&2
  exit 1
fi
echo "job number: $number"
"$bin/mvar52-appserver" --config "$ini" job "$number"
echo

# The worker looks for due jobs every QueueIntervalMs (1 s unless configured).
status=""
for _ in $(seq 300); do
  listing="$("$bin/mvar52-host" "${server[@]}" jobs)"
  status="$(printf '%s\n' "$listing" | awk -v n="$number" '$1 == n { print $6 }')"
  [ "$status" = done ] || [ "$status" = failed ] && break
  sleep 0.1
done
# The job's line and the report paths indented below it.
printf '%s\n' "$listing" | awk -v n="$number" '$1 == n { shown = 1; print; next } /^[^ ]/ { shown = 0 } shown'
echo
if [ "$status" != done ]; then
  echo "The job did not produce its report (status: ${status:-unknown})." >&2
  exit 1
fi
echo "The report of job $number is written; open the HTML file above in a browser,"
echo "or the workbook in a spreadsheet. All jobs: $bin/mvar52-host --server-config $ini jobs"
if [ -x "$bin/mvar52-shot" ]; then
  echo "The form in a window: $bin/mvar52-host show (on a display; xvfb-run -a for a"
  echo "virtual one); as pictures: $bin/mvar52-shot --out DIR."
fi
echo "Next: $bin/mvar52-host --help, the script language in docs/host.md, and"
echo "scripts/bench.sh for the benchmarks."
