// The operator's command line of the application server:
//   mvar52-appserver [--config FILE] [--db FILE] [--listen ADDRESS] [--port N]
//                    [--http-listen ADDRESS] [--http-port N] [--allow-remote] COMMAND
//     serve        listen in the foreground until interrupted (SIGINT, SIGTERM)
//     jobs         list the jobs and requests
//     job NUMBER   show one entry with its whole job variant
//     schemes      list the condition schemes
//     run-due      take the jobs due now, as the queue's worker does
// Without --config the file mvar52-appserver.ini beside the program is read when it
// exists. Every mistake (an unknown option or command, a missing value, a missing
// configuration file, a bad value in it) is told on the error stream with a non-zero
// exit code, before anything is created. Listening on an address other than loopback
// needs --allow-remote and warns that the protocol has no authentication. With an HTTP
// port, serve also runs the report site (WebReportServer.h) until it stops.
// Listings print UTF-8; control characters in texts the clients sent are escaped.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace ox::appserver {

// Runs one command (args without the program name); answers the exit code. The
// default configuration file is looked for in programFolder.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder = {});

// A text for the operator's terminal: control characters (C0, DEL, C1) and the
// backslash as escapes, so that no text can move the cursor or forge a line.
std::string TerminalSafe(std::string_view utf8);

}  // namespace ox::appserver
