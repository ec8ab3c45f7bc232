// The operator's command line and the server's configuration file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "outside/appserver/Cli.h"
#include "outside/appserver/ServerConfig.h"
#include "platform/CodePage.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/support/TestMachine.h"

namespace ox::appserver {
namespace {

// Fixture that runs the command line against the database file cli.db on the test machine's drive
// C, and can store jobs in it directly.
class CliTest : public ::testing::Test {
 protected:
  // What one run of the command line gave back: its exit code and the text written to the output
  // and error streams.
  struct Result {
    int code;
    std::string out, err;
  };
  // Puts "--db <db>" in front of the given arguments, so every command works on the fixture's
  // database; e.g. Run({"jobs"}) calls RunCli with {"--db", ".../cli.db", "jobs"} and captures
  // both streams.
  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--db", db.string()});
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
  }

  // Stores a queued job of user "tester" in the database; answers its number.
  std::string StoreJob(const std::string& program, const std::string& message, Variant job) {
    ServerStore store(db);
    JobRecord e;
    e.program = program;
    e.user = "tester";
    e.message = message;
    // Created and moment are the same instant, so the job is due at once, which is why run-due in
    // the first test takes it.
    e.created = e.moment = Now();
    e.status = kQueued;
    e.job = std::move(job);
    // The store assigns the number; AddEntry answers the stored record carrying it.
    return store.AddEntry(e).number;
  }

  ox::test::TestMachine machine;
  std::filesystem::path db = machine.driveC().path() / "cli.db";
};

TEST_F(CliTest, ListsAndShowsWhatTheServerHolds) {
  const std::string number = StoreJob("MVAR52", "", test::SampleJob(u"月份"));
  ServerStore(db).SaveScheme({"s1", "tester", "MVAR52", "ed01", "v", "20240305"}, false);
  const Result jobs = Run({"jobs"});
  EXPECT_EQ(jobs.code, 0);
  // The jobs line shows number, kind, program, user and mode, separated by two spaces.
  EXPECT_NE(jobs.out.find(number + "  job  MVAR52  tester  mode 0"), std::string::npos) << jobs.out;

  const Result job = Run({"job", number});
  EXPECT_EQ(job.code, 0);
  // The job command prints the variant as a tree: each element with its index range or index and
  // its type, nested one level deeper per two spaces of indent.
  for (const char* line :
       {"variant array [0..2]\n", "  [0] array [1..14]\n", "    [1] wide \"MVAR52\"\n",
        "    [7] date 2024-03-05 10:20:30\n", "  [2] array [1..8]\n", "    [1] wide \"月份\"\n",
        "      [1] wide \"WO001\"\n"})
    EXPECT_NE(job.out.find(line), std::string::npos) << line << job.out;

  // Of the saved scheme {name, user, program, ..., date}, schemes prints user, program, name and
  // the date.
  EXPECT_EQ(Run({"schemes"}).out, "tester  MVAR52  s1  20240305\n");
  // With no server module the one due job is taken and left runnable, which the next jobs listing
  // shows.
  EXPECT_EQ(Run({"run-due"}).out, "1 due jobs taken\n");
  EXPECT_NE(Run({"jobs"}).out.find(std::string(kRunnable)), std::string::npos);
}

TEST_F(CliTest, ClientTextsCannotForgeTheOperatorsLines) {
  // The program name carries escape and bell bytes, the message a CR LF followed by text shaped
  // like another jobs line, and the job a narrow text holding an escape byte.
  const std::string number = StoreJob("MVAR52\x1b]0;owned\x07", "ok\r\n20240305000999  job  forged",
                                      VarArrayOf({Gb("报表\x1b[2J")}));
  const Result jobs = Run({"jobs"});
  EXPECT_EQ(jobs.out.find('\x1b'), std::string::npos) << jobs.out;
  EXPECT_EQ(jobs.out.find('\r'), std::string::npos) << jobs.out;
  // With one stored job, a single newline proves the message's CR LF did not start a forged line.
  EXPECT_EQ(std::count(jobs.out.begin(), jobs.out.end(), '\n'), 1) << jobs.out;
  // Control bytes appear as literal \xNN escapes instead of raw bytes.
  EXPECT_NE(jobs.out.find("MVAR52\\x1b]0;owned\\x07"), std::string::npos) << jobs.out;
  // Narrow texts of the job print as UTF-8 from the server's code page.
  const Result job = Run({"job", number});
  EXPECT_NE(job.out.find("narrow \"报表\\x1b[2J\""), std::string::npos) << job.out;
}

TEST_F(CliTest, MistakesAreToldWithANonZeroCodeAndCreateNothing) {
  // Neither file can work: none.ini is never written and bad.ini asks for a port above 65535.
  const std::string missing = (machine.driveC().path() / "none.ini").string();
  const std::string badIni = (machine.driveC().path() / "bad.ini").string();
  { std::ofstream(badIni) << "[AppServer]\nPort=70000\n"; }
  // Each case gives a name for the trace, the arguments placed after --db, and a piece of text the
  // error stream must contain.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* told;  // part of the message
  } cases[] = {{"no command", {}, "subcommand"},
               {"unknown command", {"frobnicate"}, "frobnicate"},
               {"job without number", {"job"}, "NUMBER"},
               {"unknown job", {"job", "20240305999999"}, "no database"},
               {"bad port", {"--port", "70000", "jobs"}, "70000"},
               {"unknown option", {"--prot", "2211", "serve"}, "--prot"},
               {"option without value", {"serve", "--port"}, "--port"},
               {"missing configuration", {"--config", missing, "serve"}, "none.ini"},
               {"port out of range in the file", {"--config", badIni, "serve"}, "Port"},
               {"remote address", {"--listen", "0.0.0.0", "serve"}, "no authentication"},
               {"bad report site port", {"--http-port", "65536", "serve"}, "65536"},
               {"remote report site",
                {"--http-listen", "0.0.0.0", "--http-port", "8080", "serve"},
                "the report site has no authentication"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = Run(c.args);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    // Every mistake is refused before any work, so no case may leave the database file behind.
    EXPECT_FALSE(std::filesystem::exists(db));
  }
}

TEST(ServerConfigTest, KeysOverrideDefaultsAndBadValuesAreRefused) {
  const ox::test::TempDir dir;
  const auto file = dir.Write("conf/appserver.ini",
                              "[AppServer]\nDatabase=data/jobs.db\nListenAddress=0.0.0.0\n"
                              "Port=3211\nMaxFrameBytes=65536\nSQLType=2\nCodePage=950\n"
                              "Durable=N\nRunModules=Y\nHttpAddress=::1\nHttpPort=8052\n");
  const ServerConfig config = ReadServerConfig(file);
  // A relative Database path resolves against the file's folder: data/jobs.db in
  // conf/appserver.ini gives conf/data/jobs.db.
  EXPECT_EQ(config.database, dir.path() / "conf/data/jobs.db");
  EXPECT_EQ(config.daemon.address, "0.0.0.0");
  EXPECT_EQ(config.daemon.port, 3211);
  EXPECT_EQ(config.daemon.maxFrame, 65536u);
  // A key the file leaves out keeps the DaemonOptions default.
  EXPECT_EQ(config.daemon.maxConnections, DaemonOptions().maxConnections);
  EXPECT_EQ(config.sqlType, 2);
  EXPECT_EQ(config.codePage, 950);
  EXPECT_FALSE(config.store.durable);
  EXPECT_TRUE(config.runModules);
  EXPECT_EQ(config.web.address, "::1");
  EXPECT_EQ(config.web.port, 8052);

  // With false a missing file gives the defaults, and the default database lies in the folder the
  // file would have been in.
  const ServerConfig missing = ReadServerConfig(dir.path() / "none.ini", false);
  EXPECT_EQ(missing.daemon.address, "127.0.0.1");
  EXPECT_EQ(missing.daemon.port, 211);
  EXPECT_EQ(missing.codePage, 936);
  EXPECT_TRUE(missing.store.durable);
  EXPECT_FALSE(missing.runModules);
  EXPECT_EQ(missing.web.address, "127.0.0.1");
  EXPECT_EQ(missing.web.port, 0);  // no report site unless configured
  EXPECT_EQ(missing.database, dir.path() / "mvar52-appserver.db");
  // Without that argument a missing file throws.
  EXPECT_THROW(ReadServerConfig(dir.path() / "none.ini"), EConfigError);

  // Each bad value alone in its section makes the read throw: a port out of range or not a number,
  // a zero count, a refused code page, an unreadable flag or a negative time.
  for (const char* bad : {"Port=70000", "Port=x", "MaxConnections=0", "CodePage=12345",
                          "Durable=perhaps", "IoTimeoutMs=-5", "HttpPort=-1", "HttpPort=65536"}) {
    SCOPED_TRACE(bad);
    const auto badFile = dir.Write("bad.ini", std::string("[AppServer]\n") + bad + "\n");
    EXPECT_THROW(ReadServerConfig(badFile), EConfigError);
  }
}

TEST(TerminalSafeTest, ControlCharactersCannotReachTheTerminal) {
  // Non-ASCII text and ordinary punctuation pass through unchanged.
  EXPECT_EQ(TerminalSafe("报表完成; ok"), "报表完成; ok");
  EXPECT_EQ(TerminalSafe("a\x1b]0;title\x07z"), "a\\x1b]0;title\\x07z");
  // CR and LF become \x0d and \x0a, so a text can never start a line of its own.
  EXPECT_EQ(TerminalSafe("line\r\n20240305000001  job  forged"),
            "line\\x0d\\x0a20240305000001  job  forged");
  EXPECT_EQ(TerminalSafe("c1 \xc2\x9b"
                         "31m del \x7f back\\slash"),
            "c1 \\u009b31m del \\x7f back\\\\slash");
}

}  // namespace
}  // namespace ox::appserver
