/*
 * Implements the application server's command line. Parse turns the arguments into a Command
 * holding the merged configuration, and RunCli dispatches on its subcommand. For serve, the listen
 * addresses are checked first; Serve then starts the protocol daemon, the optional report site and
 * the job queue and waits for a stop signal. The other subcommands open the store to print jobs,
 * one job or schemes, or to take the due jobs once, with text from the store passed through
 * TerminalSafe. Exceptions become one error line and exit code 1.
 */
#include "outside/appserver/Cli.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <memory>
#include <optional>
#include <variant>

#include "outside/appserver/JobQueue.h"
#include "outside/appserver/ModuleRunner.h"
#include "outside/appserver/ReportCounter.h"
#include "outside/appserver/ServerConfig.h"
#include "outside/appserver/WebReportServer.h"
#include "outside/module/ModuleFolders.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/Machine.h"

namespace ox::appserver {

namespace {

// What the command line asked for.
struct Command {
  ServerConfig config;
  std::string name;    // serve, jobs, job, schemes, run-due
  std::string number;  // of job
  bool allowRemote = false;
};

// The command line read with CLI11; on a mistake (or --help) the exit code after the
// message.
std::variant<Command, int> Parse(const std::vector<std::string>& args, std::ostream& out,
                                 std::ostream& err, const std::filesystem::path& programFolder) {
  CLI::App app{"The reference application server of the report forms.", "mvar52-appserver"};
  // Options of the main app may also be written after the subcommand.
  app.fallthrough();
  app.require_subcommand(1);
  std::string configFile, database, listen, httpListen;
  std::optional<int> port, httpPort;
  Command command;
  app.add_option("--config", configFile, "the configuration file (INI, section [AppServer])")
      ->check(CLI::ExistingFile);
  app.add_option("--db", database, "the database file");
  app.add_option("--listen", listen, "the address to listen on (serve)");
  // The ports are optional so that an absent option leaves the configured port, while 0 can still
  // be given.
  app.add_option("--port", port, "the port to listen on (serve)")->check(CLI::Range(0, 65535));
  app.add_option("--http-listen", httpListen, "the address of the report site (serve)");
  app.add_option("--http-port", httpPort, "the port of the report site (serve); 0: no site")
      ->check(CLI::Range(0, 65535));
  app.add_flag("--allow-remote", command.allowRemote,
               "listen on an address other than loopback (neither the protocol nor the report "
               "site has authentication)");
  app.add_subcommand("serve", "listen in the foreground until SIGINT or SIGTERM");
  app.add_subcommand("jobs", "list the jobs and requests");
  app.add_subcommand("job", "show one entry with its whole job variant")
      ->add_option("NUMBER", command.number, "the job or request number")
      ->required();
  app.add_subcommand("schemes", "list the condition schemes");
  app.add_subcommand("run-due", "take the jobs due now, as the queue's worker does");
  try {
    // CLI11's vector overload consumes arguments from the back, so they are passed reversed.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // A mistyped command reads as a missing one with a word left over: name the word.
    if (app.get_subcommands().empty() && !app.remaining().empty()) {
      err << "Unknown command: " << TerminalSafe(app.remaining().front())
          << "\nRun with --help for more information.\n";
      return static_cast<int>(CLI::ExitCodes::ExtrasError);
    }
    // app.exit prints the help or the error and returns the matching exit code.
    return app.exit(error, out, err);
  }
  command.name = app.get_subcommands().front()->get_name();
  // An explicit --config file is read as given; otherwise the file beside the program is read, if
  // the folder is known.
  if (!configFile.empty())
    command.config = ReadServerConfig(configFile);
  else if (!programFolder.empty())
    command.config = ReadServerConfig(programFolder / kConfigFileName, false);
  // Command-line values override those from the configuration file.
  if (!database.empty()) command.config.database = database;
  if (!listen.empty()) command.config.daemon.address = listen;
  if (port) command.config.daemon.port = *port;
  if (!httpListen.empty()) command.config.web.address = httpListen;
  if (httpPort) command.config.web.port = *httpPort;
  return command;
}

// Loopback addresses: only this machine can reach them.
bool IsLoopback(const std::string& address) {
  return address.starts_with("127.") || address == "::1" || SameTextAscii(address, "localhost");
}

// Whether to listen on `address`: loopback always; any other address only with
// --allow-remote, and then with a warning, since `what` has no authentication.
bool MayListen(const std::string& address, std::string_view what, std::string_view risk,
               bool allowRemote, std::ostream& err) {
  if (IsLoopback(address)) return true;
  if (!allowRemote) {
    err << "mvar52-appserver: " << address << " is not a loopback address; " << what
        << " has no authentication, so anyone who reaches it can " << risk
        << ". Add --allow-remote to listen there anyway.\n";
    return false;
  }
  err << "warning: listening on " << address << ": " << what
      << " has no authentication; anyone who reaches this address can " << risk << "\n";
  return true;
}

// Shows type and value on one line, with texts in quotes; narrow texts are converted from the
// configured code page to UTF-8 first.
std::string Shown(const Variant& v, int codePage) {
  if (const std::u16string* wide = v.wideText())
    return "wide \"" + TerminalSafe(WideToUtf8(*wide)) + "\"";
  if (const std::string* narrow = v.narrowText())
    return "narrow \"" + TerminalSafe(AnsiToUtf8(*narrow, codePage)) + "\"";
  switch (v.type()) {
    case varEmpty:
      return "Empty";
    case varNull:
      return "Null";
    case varDate:
      return "date " + FormatDateTime("yyyy-mm-dd hh:nn:ss", v.asDate());
    default:
      return VarTypeAsText(v.type()) + " " + VarToStr(v);
  }
}

// One line per value, arrays with their bounds and their elements indented below.
void Describe(std::ostream& out, const Variant& v, int depth, int codePage) {
  // Indents two spaces per nesting level.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  if (!v.isArray()) {
    out << Shown(v, codePage) << "\n";
    return;
  }
  const VarArray& a = v.array();
  out << "array";
  for (int d = 1; d <= a.dimCount(); ++d)
    out << " [" << a.bounds(d).low << ".." << a.bounds(d).high << "]";
  out << "\n";
  // Row and column come from the row-order index: bounds [1..2][0..2] give 3 columns, and i = 4
  // prints [2,1].
  const int columns = a.dimCount() == 2 ? a.bounds(2).count() : 1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int row = static_cast<int>(i) / columns + a.bounds(1).low;
    out << indent << "  [" << row;
    if (a.dimCount() == 2) out << "," << static_cast<int>(i) % columns + a.bounds(2).low;
    out << "] ";
    // Elements are indented one level deeper, and nested arrays recurse.
    Describe(out, a.inRowOrder(i), depth + 1, codePage);
  }
}

std::string When(TDateTime t) {
  return FormatDateTime("yyyy-mm-dd hh:nn:ss", t);
}

void ListEntries(const ServerStore& store, std::ostream& out) {
  // Prints one line per entry; the message appears only when it is not empty.
  for (const JobRecord& e : store.Entries())
    out << e.number << "  " << (e.kind == EntryKind::Job ? "job" : "request") << "  "
        << TerminalSafe(e.program) << "  " << TerminalSafe(e.user) << "  mode " << e.runMode << "  "
        << When(e.moment) << (e.periodic ? "  periodic" : "") << "  " << e.status << "  runs "
        << e.runs << (e.message.empty() ? "" : "  " + TerminalSafe(e.message)) << "\n";
}

int ShowEntry(const ServerStore& store, const std::string& number, int codePage, std::ostream& out,
              std::ostream& err) {
  const std::optional<JobRecord> e = store.FindEntry(number);
  if (!e) {
    err << "no job " << TerminalSafe(number) << "\n";
    return 1;
  }
  out << "number " << e->number << "\nprogram " << TerminalSafe(e->program) << "\nuser "
      << TerminalSafe(e->user) << "\ncompany " << TerminalSafe(e->company) << "\ndatabase "
      << TerminalSafe(e->database) << "\ncomputer " << TerminalSafe(e->computer) << "\nrun mode "
      << e->runMode << "\nmoment " << When(e->moment) << "\nperiodic "
      << (e->periodic ? "yes" : "no") << "\nstatus " << e->status << "\nruns " << e->runs
      << "\nmessage " << TerminalSafe(e->message) << "\nvariant ";
  Describe(out, e->job, 0, codePage);
  return 0;
}

void ListSchemes(const ServerStore& store, int codePage, std::ostream& out) {
  // Scheme fields are narrow texts in the configured code page.
  const auto shown = [codePage](const std::string& narrow) {
    return TerminalSafe(AnsiToUtf8(narrow, codePage));
  };
  for (const SchemeRow& r : store.AllSchemes())
    out << shown(r.creator) << "  " << shown(r.programme) << "  " << shown(r.name) << "  "
        << shown(r.createDate) << "\n";
}

// The queue's module runner: the server modules beside this program, when configured.
ModuleRunner QueueRunner(const ServerConfig& config) {
  // Returns a default-constructed runner when runModules is off.
  if (!config.runModules) return {};
  return ServerModuleRunner(RunningProgramFile().parent_path(), config.codePage);
}

// The report site when configured, serving the reports of the modules beside this program.
std::unique_ptr<WebReportServer> ReportSite(const ServerConfig& config) {
  // Port 0 means no site, and Serve then tests for the null pointer.
  if (config.web.port == 0) return nullptr;
  // The site reads the report folder and the modules installed beside the running program.
  auto site = std::make_unique<WebReportServer>(
      config.web, module::ReportFolder(), InstalledModules(RunningProgramFile().parent_path()));
  site->Start();
  return site;
}

// Runs the daemon, the queue and the report site until SIGINT or SIGTERM.
int Serve(const ServerConfig& config, std::shared_ptr<ServerStore> store, std::ostream& out) {
  // SIGINT and SIGTERM are taken synchronously by sigwait below rather than by handlers.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked before any thread starts, so that every thread leaves them to sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  const ServerClock clock = [] { return Now(); };
  // The queue and the daemon's context share one store and the same clock.
  JobQueue queue(store, clock, QueueRunner(config));
  auto context =
      std::make_shared<ServerContext>(ServerContext{store, clock, config.sqlType, config.codePage});
  ServerDaemon daemon(
      config.daemon, std::string(kReportCounterProgId),
      [context] { return std::make_shared<ReportCounter>(context); },
      &ReportCounter::WritesArguments);
  daemon.Start();
  // The site starts after the daemon and before the queue; it is null when there is no site.
  const std::unique_ptr<WebReportServer> site = ReportSite(config);
  queue.Start(config.queueInterval);
  out << "listening on " << config.daemon.address << ":" << daemon.Port() << std::endl;
  if (site) out << "report site " << site->Site() << std::string(kViewerPage) << std::endl;
  int signal = 0;
  // Only this thread waits here; the blocked signals stay pending until sigwait takes one.
  sigwait(&stopSignals, &signal);
  if (site) site->Stop();
  daemon.Stop();
  queue.Stop();
  out << "stopped" << std::endl;
  return 0;
}

}  // namespace

std::string TerminalSafe(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // A C1 control is the two-byte UTF-8 sequence C2 followed by 80..9F; a lone C2 at the end is
    // copied unchanged.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (c1) {
      const auto code = static_cast<unsigned char>(utf8[++i]);
      out += "\\u00";
      out += kHex[code >> 4];
      out += kHex[code & 0xF];
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder) {
  try {
    const std::variant<Command, int> parsed = Parse(args, out, err, programFolder);
    // An int means Parse already printed the help or an error, and its value is the exit code.
    if (const int* code = std::get_if<int>(&parsed)) return *code;
    const Command& command = std::get<Command>(parsed);
    const ServerConfig& config = command.config;
    if (command.name == "serve") {
      // A refused address exits with 2 before anything starts listening.
      if (!MayListen(config.daemon.address, "the protocol", "submit jobs and change schemes",
                     command.allowRemote, err))
        return 2;
      // The site address is checked only when a site is configured.
      if (config.web.port != 0 && !MayListen(config.web.address, "the report site",
                                             "read the reports", command.allowRemote, err))
        return 2;
      // serve opens the store without the existence check the other commands make.
      return Serve(config, std::make_shared<ServerStore>(config.database, config.store), out);
    }
    std::error_code missing;
    // The reading commands need an existing database. With the error_code overload, a path that
    // cannot be checked also reports as missing.
    if (!std::filesystem::exists(config.database, missing)) {
      err << "mvar52-appserver: no database at " << config.database.string() << "\n";
      return 1;
    }
    auto store = std::make_shared<ServerStore>(config.database, config.store);
    if (command.name == "jobs") ListEntries(*store, out);
    // job returns its own status: 1 when the number is unknown.
    if (command.name == "job") return ShowEntry(*store, command.number, config.codePage, out, err);
    if (command.name == "schemes") ListSchemes(*store, config.codePage, out);
    // Makes one pass over the due jobs, as the running queue does, and prints how many were taken.
    if (command.name == "run-due")
      out << JobQueue(
                 store, [] { return Now(); }, QueueRunner(config))
                 .RunDue()
          << " due jobs taken\n";
    return 0;
  } catch (const std::exception& error) {
    err << "mvar52-appserver: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace ox::appserver
