#!/usr/bin/env bash
# Registers the queue manager (bin/QueueManagerC.reg) and the in-process application
# server: adds the InprocServer32 entry of
# "ReportCounterS.dmReportCounter" that the build writes (bin/ReportCounterS.reg) to the
# registry file, unless the file has that class already. A client whose ComputerName is
# "127.0.0.1" then reaches the server in its own process. The queue manager's entry is
# written afresh every time, its "Reports" value naming the folder the report's server
# module writes to: host/reports in the data folder ($MVAR52_DATA, else
# ~/.local/share/mvar52), as outside/module/ModuleFolders.h says.
#
# Usage: scripts/register-server.sh [bin folder, default build/bin] [server INI file]
# With an INI file the entry names it as "Config", so the component keeps its database
# where that file says; without one, the database is beside the library.
# The registry file is $OX_REGISTRY, else registry.reg on drive C ($OX_DRIVE_C, else
# ~/.local/share/mvar52/drive_c), as the programs find it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/${BUILD_DIR:-build}/bin}"
config="${2:-}"
drive_c="${OX_DRIVE_C:-${XDG_DATA_HOME:-$HOME/.local/share}/mvar52/drive_c}"
registry="${OX_REGISTRY:-$drive_c/registry.reg}"

data="${MVAR52_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/mvar52}"

# A folder as a registry text: drive Z: is the root, and the registry file doubles every
# backslash.
registry_path() {
  local win="Z:$1"
  printf '%s' "${win//\//\\\\}"
}

mkdir -p "$(dirname "$registry")" "$data/host/reports"
[ -s "$registry" ] || printf 'REGEDIT4\r\n' >"$registry"
# The queue manager that opens designed reports: any earlier entry of it goes, so that
# its report folder is the module's of today.
key='[HKEY_CLASSES_ROOT\QueueManagerC.Class1\InprocServer32]' awk '
  BEGIN { key = tolower(ENVIRON["key"]) }
  /^\[/ { line = tolower($0); sub(/\r$/, "", line); skip = line == key }
  !skip' "$registry" >"$registry.new"
mv "$registry.new" "$registry"
tail -n +2 "$bin/QueueManagerC.reg" >>"$registry"
reports="$(cd "$data/host/reports" && pwd)/"
printf '"Reports"="%s"\r\n' "$(registry_path "$reports")" >>"$registry"
echo "registered QueueManagerC.Class1 in $registry (reports: $reports)"
if grep -qiF 'ReportCounterS.dmReportCounter\InprocServer32]' "$registry"; then
  exit 0
fi
# The entry without its REGEDIT4 line, after a blank line.
printf '\r\n' >>"$registry"
tail -n +2 "$bin/ReportCounterS.reg" >>"$registry"
if [ -n "$config" ]; then
  printf '"Config"="%s"\r\n' \
    "$(registry_path "$(cd "$(dirname "$config")" && pwd)/$(basename "$config")")" >>"$registry"
fi
echo "registered ReportCounterS.dmReportCounter in $registry"
