#!/usr/bin/env bash
# Registers the queue manager (bin/QueueManagerC.reg) and the in-process application
# server: adds the InprocServer32 entry of
# "ReportCounterS.dmReportCounter" that the build writes (bin/ReportCounterS.reg) to the
# registry file, unless the file has that class already. A client whose ComputerName is
# "127.0.0.1" then reaches the server in its own process.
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

mkdir -p "$(dirname "$registry")"
[ -s "$registry" ] || printf 'REGEDIT4\r\n' >"$registry"
# The queue manager that opens designed reports, likewise once.
if ! grep -qiF 'QueueManagerC.Class1\InprocServer32]' "$registry"; then
  printf '\r\n' >>"$registry"
  tail -n +2 "$bin/QueueManagerC.reg" >>"$registry"
  echo "registered QueueManagerC.Class1 in $registry"
fi
if grep -qiF 'ReportCounterS.dmReportCounter\InprocServer32]' "$registry"; then
  exit 0
fi
# The entry without its REGEDIT4 line, after a blank line.
printf '\r\n' >>"$registry"
tail -n +2 "$bin/ReportCounterS.reg" >>"$registry"
if [ -n "$config" ]; then
  # Drive Z: is the root; the registry file doubles every backslash.
  win="Z:$(cd "$(dirname "$config")" && pwd)/$(basename "$config")"
  printf '"Config"="%s"\r\n' "${win//\//\\\\}" >>"$registry"
fi
echo "registered ReportCounterS.dmReportCounter in $registry"
