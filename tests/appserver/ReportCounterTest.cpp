// The server object's methods and its scheme provider, reached the two ways the plug-in
// reaches them: created in process by its identifier, and through a socket connection
// to the daemon.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/SocketTransport.h"
#include "outside/appserver/ReportCounter.h"
#include "platform/CodePage.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/net/ExpectIdentical.h"
#include "tests/support/TestMachine.h"
#include "ui/ClientDataSet.h"

namespace ox::appserver {
namespace {

using ox::test::ExpectIdentical;
using test::SampleJob;
using test::ServerHarness;

// Each TEST_P below runs once per value. InProcess creates the object from its registered class.
// Remote reaches the same object through the daemon over loopback sockets.
enum class Path { InProcess, Remote };

class ReportCounterTest : public ::testing::TestWithParam<Path> {
 protected:
  // Both branches end with a connection that has not yet asked for its server. The server name is
  // then set, GetServer is called, and the client data set is bound to that same connection with
  // the provider pvdConSave.
  void SetUp() override {
    if (GetParam() == Path::InProcess) {
      RegisterReportCounterClass(harness.database());
      connection.reset(new TDCOMConnection(nullptr));
    } else {
      // The transport in force before is kept so TearDown can put it back.
      previous = net::InstallSocketTransport();
      auto* socket = new TSocketConnection(nullptr);
      socket->SetAddress("127.0.0.1");
      // StartDaemon answers the port it was given, a free one here, so the client learns it only
      // after the start.
      socket->SetPort(harness.StartDaemon());
      connection.reset(socket);
    }
    // This must come before GetServer, which uses the name to find the object.
    connection->SetServerName(std::string(kReportCounterProgId));
    server = connection->GetServer();
    // The scheme data set reaches its provider through the same connection as the method calls, so
    // LoadTable on the server changes what it serves.
    schemes->SetRemoteServer(connection.get());
    schemes->SetProviderName("pvdConSave");
  }
  // Things are released in reverse order: the server variant and the data set go before the
  // connection they use. Then the path-specific setup is undone.
  void TearDown() override {
    server = Variant();
    schemes.reset();
    connection.reset();
    if (GetParam() == Path::InProcess)
      UnregisterOleClass(kReportCounterProgId);
    else
      SetSocketTransport(previous);
  }

  // Invokes the method by name on the server variant and converts its answer to text. Insert,
  // rename and delete answer an empty text on success.
  std::string Call(std::string_view method, std::initializer_list<OleArg> args) {
    return OleCall(server, method, args).asString();
  }
  std::string Insert(const char* name, const char* user, const char* program, const char* value,
                     const Variant& replace) {
    // InsertConTable takes one seven-part array by reference: name, user, a fixed date, program, a
    // fixed list, value and replace flag. The replace flag may be a bool or a "Y"/"N" text.
    Variant args = VarArrayOf({name, user, "20240305", program, "ed01,chk03", value, replace});
    return Call("InsertConTable", {ByRef(args)});
  }
  // The names the provider serves after LoadTable for the user and program.
  std::string Listed(const char* user, const char* program) {
    // LoadTable fixes the user and program the provider serves. Closing and reopening the data set
    // makes it fetch again with that key. Each row is written as name/value plus a space, e.g.
    // "a/a b/b ".
    Variant key = VarArrayOf({user, program});
    OleCall(server, "LoadTable", {ByRef(key)});
    schemes->Close();
    schemes->Open();
    std::string names;
    for (schemes->First(); !schemes->Eof(); schemes->Next())
      names += schemes->FieldByName("NCONDITION")->AsString() + "/" +
               schemes->FieldByName("VCONDITION")->AsString() + " ";
    return names;
  }

  // Members are built in declaration order, and the harness path takes machine's drive, so machine
  // must stay declared first.
  ox::test::TestMachine machine;
  ServerHarness harness{machine.driveC().path() / "server.db"};
  SocketTransport previous;
  Owned<TDispatchConnection> connection;
  // The data set is created with the fixture, so SetUp can bind it without allocating.
  Owned<TClientDataSet> schemes{new TClientDataSet(nullptr)};
  Variant server;
};

// The first job carries marker 202402, run mode 2 and moment 45400.75, so each of these can be
// checked in the stored record. The second uses the defaults only to get another number.
TEST_P(ReportCounterTest, RequestStoresTheWholeJobUnderADistinctNumber) {
  const Variant job = SampleJob(u"202402", 2, 45400.75);
  const std::string first = Call("Request", {job});
  const std::string second = Call("Request", {SampleJob()});
  EXPECT_NE(first, second);
  // The answer is the entry number, and its first eight characters are 20240305.
  EXPECT_EQ(first.substr(0, 8), "20240305");

  const std::optional<JobRecord> stored = harness.store().FindEntry(first);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->kind, EntryKind::Job);
  EXPECT_EQ(stored->program, "MVAR52");
  EXPECT_EQ(stored->user, "tester");
  EXPECT_EQ(stored->company, "C01");
  EXPECT_EQ(stored->runMode, 2);
  EXPECT_EQ(stored->moment, 45400.75);
  EXPECT_EQ(stored->status, kQueued);
  EXPECT_FALSE(stored->periodic);
  // The stored job is compared whole, not only the fields read out above.
  ExpectIdentical(stored->job, job);
}

// Every malformed job answers the text "ERROR" rather than throwing. The reason is fetched
// afterwards with a separate ErrorDescript call.
TEST_P(ReportCounterTest, RequestAnswersErrorAndErrorDescriptTellsWhy) {
  Variant shortHeader = SampleJob();
  // The header is replaced by a one-element array in place of the fourteen the sample builds.
  shortHeader[0] = VarArrayOf({u"MVAR52"});
  Variant fourParts = SampleJob();
  // Raising the high bound from 2 to 3 gives four parts, indices 0 to 3.
  VarArrayRedim(fourParts, 3);
  const struct {
    const char* name;
    Variant job;
  } cases[] = {{"no array", u"job"},
               {"header too short", shortHeader},
               {"four parts", fourParts},
               {"empty", Variant()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call("Request", {c.job}), "ERROR");
    EXPECT_FALSE(Call("ErrorDescript", {}).empty());
  }
  // None of the refused jobs reached the store.
  EXPECT_TRUE(harness.store().Entries().empty());
}

TEST_P(ReportCounterTest, RequestNumbersTakeTheirStatusBack) {
  // The number is kept as a Variant because UpdateStatus1 takes it by reference.
  Variant number = Call("Request1", {SampleJob(), "PC-07"});
  ASSERT_NE(number.asString(), "ERROR");
  OleCall(server, "UpdateStatus1",
          {ByRef(number), VarArrayOf({u"报表完成", "rows: 12"}), Variant::FromDate(45356.25)});
  const std::optional<JobRecord> stored = harness.store().FindEntry(number.asString());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->kind, EntryKind::Request);
  EXPECT_EQ(stored->computer, "PC-07");
  EXPECT_EQ(stored->status, kReported);
  // The two parts of the status message are stored joined by a newline.
  EXPECT_EQ(stored->message, "报表完成\nrows: 12");
  // A request is run by the client, never by the queue.
  EXPECT_TRUE(harness.store().DueJobs(1e6, {kRequested, kReported}).empty());

  // For a number that was never issued, the failure shows only in ErrorDescript, which names it.
  Variant unknown = "19990101000001";
  OleCall(server, "UpdateStatus1", {ByRef(unknown), "x", Variant::FromDate(1)});
  EXPECT_NE(Call("ErrorDescript", {}).find("19990101000001"), std::string::npos);
}

TEST_P(ReportCounterTest, PowerGrantsEveryRightAndSqlTypeIsAnInteger) {
  const Variant reply =
      OleCall(server, "GetPower", {VarArrayOf({"ERPDB", "tester", "MVAR52", ""})});
  // The reply is 1-based with bounds 1..5, not 0-based like the job variant.
  ASSERT_EQ(VarArrayLowBound(reply, 1), 1);
  ASSERT_EQ(VarArrayHighBound(reply, 1), 5);
  EXPECT_EQ(reply[1].asString(), "tester,Y,Y,YYYYYYYY,,");
  EXPECT_EQ(reply[5][0].asInteger(), 0);
  EXPECT_EQ(OleCall(server, "SQLType").type(), varInteger);
}

// A false or "N" flag refuses an existing name and answers the Gb-converted text. A true or "Y"
// flag overwrites. A blank name is refused whatever the flag.
TEST_P(ReportCounterTest, SavingFollowsTheReplaceFlag) {
  const std::string exists = Gb("此方案名称已经存在！");
  EXPECT_EQ(Insert("月报", "u1", "MVAR52", "v1", false), "");
  EXPECT_EQ(Insert("月报", "u1", "MVAR52", "v2", false), exists);
  EXPECT_EQ(Insert("月报", "u1", "MVAR52", "v3", "N"), exists);
  // Both refusals left the first value in place.
  EXPECT_EQ(Listed("u1", "MVAR52"), "月报/v1 ");
  EXPECT_EQ(Insert("月报", "u1", "MVAR52", "v4", true), "");
  EXPECT_EQ(Insert("月报", "u1", "MVAR52", "v5", "Y"), "");
  // Each replacement overwrites in place: one row, holding the last value.
  EXPECT_EQ(Listed("u1", "MVAR52"), "月报/v5 ");
  EXPECT_EQ(Insert(" ", "u1", "MVAR52", "v", true), Gb("方案名不可空白!"));
}

TEST_P(ReportCounterTest, ProviderServesOnlyTheLoadedUsersSchemesOfTheProgram) {
  schemes->Open();
  // An empty text here would fail, since the name must be present and not blank.
  EXPECT_EQ(schemes->RecordCount(), 0);  // nothing before LoadTable
  const char* rows[][3] = {
      {"b", "u1", "MVAR52"}, {"a", "u1", "MVAR52"}, {"c", "u2", "MVAR52"}, {"d", "u1", "MVAR53"}};
  for (const auto& row : rows)
    ASSERT_EQ(Insert(row[0], row[1], row[2], row[0], false), "");
  // Rows inserted as b then a come back ordered by name. Rows of u2 and of MVAR53 are left out.
  EXPECT_EQ(Listed("u1", "MVAR52"), "a/a b/b ");
  EXPECT_EQ(Listed("u2", "MVAR52"), "c/c ");
  EXPECT_EQ(Listed("u3", "MVAR52"), "");
  for (const char* field :
       {"NCONDITION", "CREATOR", "PROGRAMME", "SCONDITION", "VCONDITION", "CREATE_DATE"})
    EXPECT_NE(schemes->FindField(field), nullptr) << field;
}

TEST_P(ReportCounterTest, DeleteAndRenameAnswerAnErrorTextOnFailure) {
  ASSERT_EQ(Insert("a", "u1", "MVAR52", "1", false), "");
  ASSERT_EQ(Insert("b", "u1", "MVAR52", "2", false), "");
  // Each rename key is name, user and program. Only the new user may differ from u1.
  const auto rename = [&](const char* from, const char* to, const char* toUser) {
    Variant oldKey = VarArrayOf({from, "u1", "MVAR52"});
    Variant newKey = VarArrayOf({to, toUser, "MVAR52"});
    return Call("ChangeConName", {ByRef(oldKey), ByRef(newKey)});
  };
  const auto remove = [&](const char* name, const char* user) {
    Variant key = VarArrayOf({name, user, "MVAR52"});
    return Call("DeleteConTable", {ByRef(key)});
  };
  // The cases run in order and share state. The case-only rename turns a into B while b still
  // exists, and the second delete fails because the first removed b.
  const struct {
    const char* name;
    std::function<std::string()> call;
    bool fails;
  } cases[] = {
      {"rename to a taken name", [&] { return rename("a", "b", "u1"); }, true},
      {"rename a missing scheme", [&] { return rename("x", "y", "u1"); }, true},
      {"rename into another user", [&] { return rename("a", "z", "u2"); }, true},
      {"delete another user's scheme", [&] { return remove("a", "u2"); }, true},
      {"rename differing in case only", [&] { return rename("a", "B", "u1"); }, false},
      {"delete", [&] { return remove("b", "u1"); }, false},
      {"delete twice", [&] { return remove("b", "u1"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Any non-empty answer counts as failure.
    EXPECT_EQ(!c.call().empty(), c.fails);
  }
  // What remains is the renamed a, which keeps its value 1. The b row was deleted.
  EXPECT_EQ(Listed("u1", "MVAR52"), "B/1 ");
}

// Changes made in the data set go back through the provider. The edit to u1's loaded row is
// applied, but the appended row of another user is not.
TEST_P(ReportCounterTest, AppliedUpdatesReachOnlyTheLoadedUsersRows) {
  ASSERT_EQ(Insert("a", "u1", "MVAR52", "1", false), "");
  ASSERT_EQ(Listed("u1", "MVAR52"), "a/1 ");
  schemes->Edit();
  schemes->FieldByName("NCONDITION")->SetAsString("renamed");
  schemes->Post();
  schemes->Append();
  schemes->FieldByName("NCONDITION")->SetAsString("theirs");
  schemes->FieldByName("CREATOR")->SetAsString("u2");
  schemes->FieldByName("PROGRAMME")->SetAsString("MVAR52");
  schemes->Post();
  // ApplyUpdates answers how many of the two changes were refused.
  EXPECT_EQ(schemes->ApplyUpdates(-1), 1);  // the row of u2 is refused
  EXPECT_EQ(Listed("u1", "MVAR52"), "renamed/1 ");
  EXPECT_EQ(Listed("u2", "MVAR52"), "");
}

TEST_P(ReportCounterTest, UnknownMembersAndProvidersRaise) {
  EXPECT_THROW(OleCall(server, "Nothing"), EOleError);
  // Switching to a provider name the server does not have makes Open throw. The message names the
  // provider.
  schemes->SetProviderName("pvdOther");
  try {
    schemes->Open();
    ADD_FAILURE() << "opened an unknown provider";
  } catch (const Exception& error) {
    EXPECT_NE(error.Message().find("pvdOther"), std::string::npos);
  }
}

TEST_P(ReportCounterTest, ChineseTextsComeBackByteForByteWhateverTheLocale) {
  // The server's code page is its own (936), so the process's says nothing.
  for (const int processCodePage : {1252, 950, 936}) {
    SCOPED_TRACE(processCodePage);
    // The process code page is switched before each round of calls.
    Machine().ansiCodePage = processCodePage;
    // The suffix keeps each round's scheme names distinct, so later rounds do not hit the exists
    // answer of earlier ones.
    const std::string suffix = std::to_string(processCodePage);
    Variant number = OleCall(server, "Request1", {SampleJob(), u"电脑"});
    OleCall(server, "UpdateStatus1",
            {ByRef(number), VarArrayOf({Gb("报表完成; "), u"共 12 行"}), Variant()});
    const std::optional<JobRecord> request = harness.store().FindEntry(number.asString());
    ASSERT_TRUE(request);
    EXPECT_EQ(request->message, "报表完成; \n共 12 行");
    EXPECT_EQ(request->computer, "电脑");

    // This array is built by hand because Insert takes narrow texts. Every part here is wide.
    Variant wide = VarArrayOf({Utf8ToWide("月末方案" + suffix), u"u1", u"20240305", u"MVAR52",
                               u"ed01", u"条件值", false});
    EXPECT_EQ(OleCall(server, "InsertConTable", {ByRef(wide)}).asString(), "");
    EXPECT_EQ(Insert(Gb("年度方案" + suffix).c_str(), "u1", "MVAR52", Gb("值").c_str(), false), "");
    // The rows are read straight from the store, so the check sees the stored bytes, not a
    // converted answer.
    const std::vector<SchemeRow> rows = harness.store().Schemes("u1", "MVAR52");
    const auto stored = [&](const std::string& name) {
      return std::any_of(rows.begin(), rows.end(), [&](const SchemeRow& r) {
        // Either stored value is accepted, since both schemes of the round are looked up in the
        // same rows.
        return r.name == name && (r.values == Gb("条件值") || r.values == Gb("值"));
      });
    };
    EXPECT_TRUE(stored(Gb("月末方案" + suffix)));
    EXPECT_TRUE(stored(Gb("年度方案" + suffix)));
    // Answers are GB texts too.
    EXPECT_EQ(Insert(Gb("年度方案" + suffix).c_str(), "u1", "MVAR52", "v", false),
              Gb("此方案名称已经存在！"));
  }
}

// The name generator makes each parameter show as InProcess or Remote in test names, not as an
// index.
INSTANTIATE_TEST_SUITE_P(BothPaths, ReportCounterTest,
                         ::testing::Values(Path::InProcess, Path::Remote), [](const auto& param) {
                           return param.param == Path::InProcess ? "InProcess" : "Remote";
                         });

}  // namespace
}  // namespace ox::appserver
