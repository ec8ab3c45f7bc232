// The reference host end to end: scripts drive the plug-in's form as a person would and
// the server, in the host's process or the daemon over TCP, stores the job; bad scripts
// stop at their line; plug-in failures are results, never crashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/appserver/DaemonProcess.h"
#include "tests/host/HostProcess.h"

namespace ox::host::test {
namespace {

// The typical request: the year-month typed, both work orders picked with F2 from the
// lookup window's list, the separation box ticked, OK pressed and the box answered.
constexpr const char* kTypicalRequest = R"(# the typical request
open
show
set ed01 202405
choose 2
key F2 Sp02.edBegin
choose 5
key F2 Sp02.edFinal   # a comment after a command
check chk03
answer OK
click btnOk
dump result
dump lookups
dump job
)";

void ExpectTypicalJobStored(const HostRun& run) {
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 13u);
  EXPECT_EQ(run.lines[10]["result"]["resultCode"], 1);
  EXPECT_EQ(run.lines[11]["lookups"],
            nlohmann::json::parse(R"(["CSTTB;01;202405;single","CSTTB;01;202405;single"])"));
  const nlohmann::json& stored = run.lines[12]["job"];
  ASSERT_TRUE(stored.is_object()) << run.lines[12];
  EXPECT_EQ(stored["number"], run.lines[10]["result"]["resultValue"]["narrow"]);
  const nlohmann::json& job = stored["job"];
  ASSERT_EQ(job.size(), 3u);
  // Header 1..14; the two moments are the submission's.
  const nlohmann::json& header = job[0];
  EXPECT_EQ(header["low"], 1);
  ASSERT_EQ(header["items"].size(), 14u);
  nlohmann::json fixed = header["items"];
  EXPECT_TRUE(fixed[6].contains("date"));
  EXPECT_TRUE(fixed[10].contains("date"));
  fixed[6] = fixed[10] = nullptr;
  EXPECT_EQ(fixed, nlohmann::json::parse(R"(["MVAR52", 14, 8, "C01", "796", "DB01", null,
      "MVAR52S.Class1", "R", 0, null, "", 1, ""])"));
  EXPECT_EQ(job[1], nlohmann::json::parse(R"({"low": 1, "items": [
      ["选择年月", "ed01"], ["选择工单单号", "Sp02"], ["选择工单单号", "Sp02"],
      ["料工费分离", "chk03"], ["签核", "grpSignIn"], ["页脚", "grpNote"],
      ["日期类型", "cboDateType"], ["制表日期", "edPrintDate"]]})"));
  // The footnote and sign-off come from the sample company's defaults.
  EXPECT_EQ(job[2], nlohmann::json::parse(R"({"low": 1, "items": [
      "2024/05", ["\u0004", "01  -00123      ", "01  -00127      "], "A", "Y",
      ["每页打印签核", false, "S01", "制表：", "审核：", "核准："],
      ["每页打印页脚", false, "N01", "本表仅供内部使用", "数量单位：件", "金额单位：元"],
      [1, "公历 YYYYMMDD"], ""]})"));
}

TEST(HostScriptTest, TheTypicalRequestIsStoredByTheInProcessServer) {
  const HostProcess host;
  ExpectTypicalJobStored(host.Run({}, kTypicalRequest));
}

// Runs the script in a fresh host that uses a daemon of its own.
HostRun RunWithDaemon(const char* script) {
  const HostProcess host;
  const std::filesystem::path config = appserver::test::WriteDaemonConfig(host.folder());
  const appserver::test::DaemonProcess daemon(config);
  return host.Run({"--server", "localhost:" + std::to_string(daemon.port()), "--server-config",
                   config.string()},
                  script);
}

TEST(HostScriptTest, TheTypicalRequestIsStoredByTheDaemon) {
  ExpectTypicalJobStored(RunWithDaemon(kTypicalRequest));
}

// The conditions saved as a scheme come back when it is opened after a change; a
// renamed and a deleted scheme show in the pane's list.
constexpr const char* kSchemeRound = R"(open
show
set ed01 202405
scheme save 五月结存
dump controls
set ed01 202406
dump controls
scheme open 五月结存
dump controls
scheme rename 五月结存 "May stock"
scheme list
scheme delete "May stock"
scheme list
)";

void ExpectSchemeRound(const HostRun& run) {
  ASSERT_EQ(run.exitCode, 0) << run.errors << (run.lines.empty() ? "" : run.lines.back().dump());
  ASSERT_EQ(run.lines.size(), 13u);
  const std::string saved = run.lines[4]["controls"]["ed01"];
  EXPECT_NE(run.lines[6]["controls"]["ed01"], saved);
  EXPECT_EQ(run.lines[8]["controls"]["ed01"], saved);
  EXPECT_EQ(run.lines[8]["controls"], run.lines[4]["controls"]);
  const auto names = [](const nlohmann::json& line) {
    return line["schemes"].get<std::vector<std::string>>();
  };
  EXPECT_EQ(names(run.lines[10]), std::vector<std::string>{"May stock"});
  EXPECT_EQ(names(run.lines[12]), std::vector<std::string>{});
}

TEST(HostScriptTest, SchemesAreSavedOpenedRenamedAndDeletedThroughTheInProcessServer) {
  const HostProcess host;
  ExpectSchemeRound(host.Run({}, kSchemeRound));
}

TEST(HostScriptTest, SchemesAreSavedOpenedRenamedAndDeletedThroughTheDaemon) {
  ExpectSchemeRound(RunWithDaemon(kSchemeRound));
}

// Saving under the name of a stored scheme asks whether to replace it, and OK replaces
// it; a fresh name is saved without a question.
constexpr const char* kSchemeReplace = R"(open
show
set ed01 202405
scheme save 月结方案
set ed01 202406
answer OK
scheme save 月结方案
dump controls
scheme save 新方案
scheme list
set ed01 202407
scheme open 月结方案
dump controls
dump messages
dump checks
)";

void ExpectSchemeReplaced(const HostRun& run) {
  ASSERT_EQ(run.exitCode, 0) << run.errors << (run.lines.empty() ? "" : run.lines.back().dump());
  ASSERT_EQ(run.lines.size(), 15u);
  EXPECT_EQ(run.lines[9]["schemes"], nlohmann::json::parse(R"(["新方案", "月结方案"])"));
  EXPECT_EQ(run.lines[12]["controls"]["ed01"], run.lines[7]["controls"]["ed01"]);
  const nlohmann::json& shown = run.lines[13]["messages"]["shown"];
  ASSERT_EQ(shown.size(), 1u) << shown;
  // The form's message boxes end their text with six blanks.
  EXPECT_EQ(shown[0]["text"], "此方案名已存在！是否将原来的方案替换为此方案?      ");
  EXPECT_EQ(shown[0]["answer"], "OK");
  std::vector<std::string> schemeChecks;
  for (const std::string call : run.lines[14]["checks"])
    if (call.starts_with("GENES;")) schemeChecks.push_back(call);
  EXPECT_EQ(schemeChecks, (std::vector<std::string>{"GENES;01;月结方案|796|MVAR52",
                                                    "GENES;01;月结方案|796|MVAR52",
                                                    "GENES;01;新方案|796|MVAR52"}));
}

TEST(HostScriptTest, SavingUnderAStoredSchemeNameAsksToReplaceItThroughTheInProcessServer) {
  const HostProcess host;
  ExpectSchemeReplaced(host.Run({}, kSchemeReplace));
}

TEST(HostScriptTest, SavingUnderAStoredSchemeNameAsksToReplaceItThroughTheDaemon) {
  ExpectSchemeReplaced(RunWithDaemon(kSchemeReplace));
}

TEST(HostScriptTest, SubmitFillsTheNamedControlsAndAnswersOneObject) {
  const HostProcess host;
  const HostRun run = host.Run(
      {"submit", "ed01=2024/05", "Sp02.edBegin=01-00001", "Sp02.edFinal=01-00100", "chk03=N"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const nlohmann::json answer = nlohmann::json::parse(run.output);
  EXPECT_EQ(answer["open"], 0);
  EXPECT_EQ(answer["resultCode"], 1);
  const std::string number = answer["reply"]["narrow"];
  EXPECT_EQ(answer["job"]["number"], number);
  EXPECT_EQ(answer["messages"],
            nlohmann::json::parse(R"([{"caption": "材料差异汇总表[华东精密机械有限公司]",
      "text": "作业已提交，作业编号：)" +
                                  number + R"(", "answer": null}])"));
  const nlohmann::json& values = answer["job"]["job"][2]["items"];
  EXPECT_EQ(values[0], "2024/05");
  EXPECT_EQ(values[1], nlohmann::json::parse(R"(["\u0004", "01-00001", "01-00100"])"));
  EXPECT_EQ(values[3], "N");
  EXPECT_EQ(answer["events"], nlohmann::json::parse("[256, 272, 288, 304]"));

  // The in-process server keeps the job and runs none: it waits in the queue.
  const HostRun jobs = host.Run({"jobs", "--json"});
  ASSERT_EQ(jobs.exitCode, 0) << jobs.errors;
  const nlohmann::json listed = nlohmann::json::parse(jobs.output);
  ASSERT_EQ(listed.size(), 1u) << jobs.output;
  EXPECT_EQ(listed[0]["number"], number);
  EXPECT_EQ(listed[0]["status"], "queued");
  EXPECT_EQ(listed[0]["reports"], nlohmann::json::array());
}

TEST(HostScriptTest, PlugInFailuresAreMinusOneResults) {
  const HostProcess host;
  // Four host parameters: "E;000038", shown again by the connection step, then
  // "E;000006"; the form closes itself.
  const HostRun run = host.Run({},
                               "execute 1\nanswer OK\nanswer OK\nanswer OK\n"
                               "open 796 C01 DB01 0\ndump messages\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.lines[0]["result"], -1);  // no form yet
  EXPECT_EQ(run.lines[4]["result"], -1);
  const nlohmann::json& shown = run.lines[5]["messages"]["shown"];
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0]["text"], "主程序传入的参数不足！");
  EXPECT_EQ(shown[2]["text"], "无法连接应用服务器！");
}

TEST(HostScriptTest, BadScriptsStopAtTheirLine) {
  const struct {
    const char* script;
    int line;
    const char* error;
  } cases[] = {
      {"open\nfrobnicate\n", 2, "unknown command \"frobnicate\""},
      {"open\nset nosuch 1\n", 2, "unknown control \"nosuch\""},
      {"open\nset Sp02.nosuch 1\n", 2, "unknown control \"Sp02.nosuch\""},
      {"open\n\n# nothing\nset ed01\n", 4, "\"set\" needs 2 argument(s)"},
      {"set ed01 202405\n", 1, "no form is open"},
      {"open\nkey Hyper+F2 ed01\n", 2, "unknown key"},
      {"open\nset ed01 \"2024\n", 2, "unclosed quote"},
      {"open\nexecute one\n", 2, "not a number"},
      {"open\ndump everything\n", 2, "nothing to dump"},
      {"open\nshow\nselect cboDateType \"公历 MMDDYYYY\"\nselect cboDateType nothing\n", 4,
       "\"cboDateType\" has no item \"nothing\""},
      {"open\nshow\nclick btnOk\n", 3, "message box \"此栏位不可空白！\" had no queued answer"},
      {"open\nshow\nscheme open nosuch\n", 3, "no condition scheme \"nosuch\""},
      {"open\nshow\nscheme rename nosuch other\n", 3, "no condition scheme \"nosuch\""},
      {"open\nshow\nscheme delete\n", 3, "\"scheme delete\" needs 1 argument(s)"},
      {"open\nshow\nscheme frobnicate\n", 3, "no scheme command \"frobnicate\""},
  };
  const HostProcess host;
  for (const auto& bad : cases) {
    const HostRun run = host.Run({}, bad.script);
    EXPECT_EQ(run.exitCode, 1) << bad.script;
    ASSERT_FALSE(run.lines.empty()) << bad.script;
    EXPECT_EQ(run.lines.back()["line"], bad.line) << bad.script;
    const std::string error = run.lines.back().value("error", "");
    EXPECT_TRUE(error.starts_with("line " + std::to_string(bad.line) + ": ")) << error;
    EXPECT_NE(error.find(bad.error), std::string::npos) << error;
  }
}

TEST(HostScriptTest, APathThatIsNoPlugInIsToldClearly) {
  const HostProcess host;
  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {(host.folder() / "nothing.so").string(), "no such file"},
      {(HostProcess::Bin() / "libox_platform.so").string(), "not a plug-in"},
      {(host.folder()).string(), "no such file"},
  };
  for (const auto& bad : cases) {
    const HostRun run = host.Run({"--plugin", bad.path}, "open\n");
    EXPECT_EQ(run.exitCode, 2) << bad.path;
    EXPECT_NE(run.errors.find(bad.error), std::string::npos) << run.errors;
  }
}

}  // namespace
}  // namespace ox::host::test
