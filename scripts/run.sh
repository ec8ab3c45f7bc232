#!/usr/bin/env bash
# The main job: installs what is missing, builds, registers the in-process application
# server with its database under the data folder, then has the reference host load the
# plug-in, fill the report's conditions with sample values and submit them. Prints the
# job number and the job variant as the server stored it.
#
# The data folder is $MVAR52_DATA, else ~/.local/share/mvar52 (drive C, the registry
# file, the server's INI file and database, the sample ERP database).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
bin="$PWD/${BUILD_DIR:-build}/bin"
data="${MVAR52_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/mvar52}"
export OX_DRIVE_C="${OX_DRIVE_C:-$data/drive_c}"
mkdir -p "$data/server"
[ -f "$data/server/mvar52-appserver.ini" ] ||
  printf '[AppServer]\r\nDatabase=mvar52-appserver.db\r\n' >"$data/server/mvar52-appserver.ini"
scripts/register-server.sh "$bin" "$data/server/mvar52-appserver.ini"

answer="$("$bin/mvar52-host" --data "$data/host" submit \
  ed01=2024/05 Sp02.edBegin=01-00001 Sp02.edFinal=01-00100 chk03=Y)"
number="$(printf '%s\n' "$answer" | sed -n 's/^    "number": "\([0-9]*\)".*/\1/p')"
if [ -z "$number" ]; then
  echo "the job was not stored:" >&2
  printf '%s\n' "$answer" >&2
  exit 1
fi
echo "job number: $number"
"$bin/mvar52-appserver" --config "$data/server/mvar52-appserver.ini" job "$number"
echo
echo "The job is stored in the server's queue ($data/server)."
echo "Next: $bin/mvar52-host --help, the script language in docs/host.md, and"
echo "scripts/bench.sh for the benchmarks."
