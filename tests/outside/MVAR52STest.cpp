// The report's server module loaded by name as the client loads it, run on job arrays
// against the sample ERP database; the figures are checked against sums the test makes
// itself from the raw cost rows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "outside/appserver/JobQueue.h"
#include "outside/appserver/ModuleRunner.h"
#include "outside/module/VarianceConditions.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TestMachine.h"

namespace {

namespace fs = std::filesystem;
using ox::Variant;
using ox::test::CostRow;
using ox::test::CostSums;
using ox::test::ExpectFigure;
using ox::test::MakeSampleDatabase;
using ox::test::Panel;
using ox::test::ReportJob;
using ox::test::TotalsLine;
using ox::test::Values;

// Builds the job array the query form sends, with the request number first and the condition
// values fourth. An empty request number makes the module name its report after the program, as
// "MVAR52_0001" shows in the list test.
Variant QueryJob(const std::string& requestNo, const Variant& values) {
  return ox::VarArrayOf({requestNo, "C1", "U1", values, "DB", "0001", 1});
}

// Fixture that builds a fresh sample database in a temporary folder for each test and keeps the
// raw cost rows, so expected figures come from the rows rather than from the module.
class MVAR52S : public ::testing::Test {
 protected:
  void SetUp() override {
    // The module finds its data folder through this variable, so it must be set before any Run
    // call. TearDown clears it again so later tests do not inherit the folder.
    setenv("MVAR52_DATA", data_.path().c_str(), 1);
    fs::create_directories(data_.path() / "host");
    // The database must sit under "host", which is also where the module writes its reports
    // folder.
    costs_ = MakeSampleDatabase(data_.path() / "host/sample-erp.db",
                                fs::path(OX_SOURCE_DIR) / "outside/host/sample");
  }
  void TearDown() override { unsetenv("MVAR52_DATA"); }

  bool Run(const Variant& job, std::string& message) const { return module_.Run(job, message); }

  // Keep is a predicate on CostRow that picks the rows counted for the month. The result holds a
  // standard and an actual sum for each of three parts, at indexes 2*part and 2*part+1.
  template <typename Keep>
  std::vector<double> Expected(const std::string& month, Keep keep) const {
    return CostSums(costs_, month, keep);
  }

  // Reports are expected under host/reports, named from the request number and the report ID.
  fs::path Report(const std::string& stem, const char* extension) const {
    return data_.path() / "host/reports" / (stem + extension);
  }

  ox::test::TempDir data_;
  std::vector<CostRow> costs_;
  ox::test::ServerModuleFile module_{OX_BIN_DIR};
};

// A range condition must yield a separate column group per part, each checked against its own
// sums.
TEST_F(MVAR52S, RangeJobWritesPartsApartWithIndependentTotals) {
  const Variant range =
      ox::VarArrayOf({std::string(1, '\x04'), Panel("01", "00031"), Panel("01", "00052")});
  std::string message;
  ASSERT_TRUE(Run(ReportJob("R0000001234", Values("202402", range, "A", true)), message))
      << message;
  const fs::path csv = Report("R0000001234_0001", ".csv");
  EXPECT_EQ(message, Report("R0000001234_0001", ".html").string());
  const auto sums = Expected("202402", [](const CostRow& r) {
    return r.type == "01" && r.number >= "00031" && r.number <= "00052";
  });
  // A zero sum would let a report of zeros pass, so the selection must hit real rows.
  ASSERT_GT(sums[0], 0.0);
  const auto totals = TotalsLine(csv);
  // Thirteen columns means four leading ones plus three groups of three (standard, actual,
  // difference). For example, part 1 maps to columns 7, 8 and 9, compared with sums[2], sums[3]
  // and sums[3] - sums[2].
  ASSERT_EQ(totals.size(), 13u);
  for (int part = 0; part < 3; ++part) {
    ExpectFigure(totals[4 + 3 * part], sums[2 * part]);
    ExpectFigure(totals[5 + 3 * part], sums[2 * part + 1]);
    ExpectFigure(totals[6 + 3 * part], sums[2 * part + 1] - sums[2 * part]);
  }
  const std::string html = ox::test::ReadFileText(Report("R0000001234_0001", ".html"));
  // The "&lt;", "&gt;" and "&amp;" forms check that the module escapes markup characters in the
  // texts it puts into the HTML.
  for (const char* text : {"材料差异汇总表", "年月：202402", "审核：&lt;王&gt;",
                           "注：单位 元 &amp; 角", "日期类型：按结账日", "合计"})
    EXPECT_NE(html.find(text), std::string::npos) << text;
  // An xlsx file is a zip archive, so its first two bytes are "PK".
  EXPECT_EQ(ox::test::ReadFileText(Report("R0000001234_0001", ".xlsx")).substr(0, 2), "PK");
}

// A listed-orders query must add up only the orders it names, across all three parts, into one
// group of columns.
TEST_F(MVAR52S, ListQueryWritesCostTotalsOfTheListedOrdersOnly) {
  // 00032 is costed in February and again in March; 00033 only in February.
  const Variant list = ox::VarArrayOf(
      {std::string(1, '\x05'), ox::VarArrayOf({Panel("01", "00032")}),
       ox::VarArrayOf({Panel("01", "00033")}), ox::VarArrayOf({Panel("01", "00031")})});
  std::string message;
  ASSERT_TRUE(Run(QueryJob("", Values("202403", list, "B", false)), message)) << message;
  const auto sums = Expected("202403", [](const CostRow& r) {
    return r.type == "01" && (r.number == "00032" || r.number == "00033" || r.number == "00031");
  });
  double standard = 0, actual = 0;
  for (int part = 0; part < 3; ++part) {
    standard += sums[2 * part];
    actual += sums[2 * part + 1];
  }
  ASSERT_GT(standard, 0.0);
  const auto totals = TotalsLine(Report("MVAR52_0001", ".csv"));
  // Seven columns means the four leading ones and a single standard, actual and difference group.
  ASSERT_EQ(totals.size(), 7u);
  ExpectFigure(totals[4], standard);
  ExpectFigure(totals[5], actual);
  ExpectFigure(totals[6], actual - standard);
}

TEST_F(MVAR52S, BadConditionsFailWithAReasonAndWriteNothing) {
  const Variant range =
      ox::VarArrayOf({std::string(1, '\x04'), Panel("01", "00001"), Panel("01", "00002")});
  // Each job is wrong in just one way: month, format, date type, condition shape, a request number
  // that climbs out of the folder, missing values, too short an array, or not an array at all.
  const Variant cases[] = {
      ReportJob("R1", Values("202413", range, "A", true)),
      ReportJob("R1", Values("2024-1", range, "A", true)),
      ReportJob("R1", Values("202401", range, "C", true)),
      ReportJob("R1", Values("202401", "01-00001", "A", true)),
      ReportJob("R1", Values("202401", ox::VarArrayOf({"?"}), "A", true)),
      ReportJob("../../etc/x", Values("202401", range, "A", true)),
      ReportJob("R1", Variant()),
      ox::VarArrayOf({"R1", "C1"}),
      Variant("R1"),
  };
  for (const Variant& job : cases) {
    std::string message;
    EXPECT_FALSE(Run(job, message));
    EXPECT_FALSE(message.empty());
  }
  // None of the failing jobs may even create the reports folder.
  EXPECT_FALSE(fs::exists(data_.path() / "host/reports"));
}

TEST_F(MVAR52S, MissingDatabaseIsAnErrorNotACrash) {
  // The database is removed after SetUp made it, so the module meets a missing file and must say
  // which one.
  fs::remove(data_.path() / "host/sample-erp.db");
  const Variant range = ox::VarArrayOf({std::string(1, '\x04'), "", ""});
  std::string message;
  EXPECT_FALSE(Run(ReportJob("R2", Values("202401", range, "A", false)), message));
  EXPECT_NE(message.find("sample-erp.db"), std::string::npos) << message;
}

// The year-month as the form shows it in each of the company's date layouts, or as a
// periodic run writes it; anything else is refused.
TEST(MVAR52SYearMonth, IsReadInTheCompanysDateLayout) {
  const struct {
    int format;
    const char* separator;
    const char* text;
    const char* yearMonth;  // empty: refused
  } cases[] = {
      {1, "/", "2024/05", "202405"}, {1, "/", " 2024/5 ", "202405"},
      {2, "-", "05-2024", "202405"}, {3, ".", "5.2024", "202405"},
      {4, "/", "113/05", "202405"},  {5, "/", "99/12", "201012"},
      {1, "/", "202405", "202405"},  {2, "-", "202405", "202405"},
      {1, "/", "2024/13", ""},       {1, "/", "2024-05", ""},
      {1, "/", "2024/00", ""},       {1, "/", "", ""},
      {1, "/", "    /  ", ""},       {4, "/", "/05", ""},
      {1, "/", "20245", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in format " + std::to_string(c.format));
    const ox::DateSettings layout{c.format, c.separator};
    // An empty expected value marks a text that YearMonthOf must refuse by throwing.
    if (*c.yearMonth != '\0') {
      EXPECT_EQ(ox::module::YearMonthOf(c.text, layout), c.yearMonth);
    } else {
      EXPECT_THROW(ox::module::YearMonthOf(c.text, layout), ox::Exception);
    }
  }
}

// The server's queue: a submitted job is taken when due and run in the module beside
// the server; its entry ends "done" with the report's path, or failed with the reason.
TEST_F(MVAR52S, TheQueueRunsDueJobsThroughTheModule) {
  using namespace ox::appserver;
  const ox::TDateTime now = ox::EncodeDate(2024, 3, 5) + ox::EncodeTime(8, 5, 0, 0);
  auto store = std::make_shared<ServerStore>(data_.path() / "queue.db");
  // Stores a queue entry that is due at once, because its moment equals the fixed clock. A
  // periodic job gets the two extra schedule elements, so its array runs to index 4 instead of 2.
  const auto submit = [&](const std::string& program, const Variant& values, bool periodic) {
    Variant header = ox::VarArrayCreate({1, 11});
    header[1] = program;
    Variant job = ox::VarArrayCreate({0, periodic ? 4 : 2});
    job[0] = header;
    job[1] = ox::VarArrayCreate({1, 7});
    job[2] = values;
    if (periodic) {
      job[3] = ox::VarArrayOf(
          {u"Y", u"08:05", ox::VarArrayOf({0, u"1"}), ox::VarArrayOf({u"20240101", 0})});
      job[4] = ox::VarArrayOf({0});
    }
    JobRecord e;
    e.program = program;
    e.moment = now;
    e.created = now;
    e.periodic = periodic;
    e.status = std::string(kQueued);
    e.job = job;
    return store->AddEntry(e);
  };
  const Variant range = ox::VarArrayOf({std::string(1, '\x04'), Panel("02", ""), Panel("02", "9")});
  const JobRecord good = submit("MVAR52", Values("202401", range, "A", false), true);
  const JobRecord bad = submit("MVAR52", Values("202400", range, "A", false), false);
  // A program name with a path part must fail in the queue rather than load a module from
  // elsewhere.
  const JobRecord stray = submit("../MVAR52", Values("202401", range, "A", false), false);
  JobQueue queue(
      store, [&] { return now; }, ServerModuleRunner(OX_BIN_DIR, 936));
  // RunDue counts every due entry it ran, failed ones included, so all three are counted.
  EXPECT_EQ(queue.RunDue(), 3);

  const JobRecord ran = *store->FindEntry(good.number);
  // A periodic entry goes back to queued with its moment moved to the next run, one day later at
  // the same time.
  EXPECT_EQ(ran.status, kQueued);  // periodic: back for its next run
  EXPECT_EQ(ran.runs, 1);
  EXPECT_EQ(ox::FormatDateTime("yyyymmdd hh:nn", ran.moment), "20240306 08:05");
  EXPECT_EQ(ran.message, Report(good.number + "_0001", ".html").string());
  const auto sums = Expected("202401", [](const CostRow& r) { return r.type == "02"; });
  const auto totals = TotalsLine(Report(good.number + "_0001", ".csv"));
  ASSERT_EQ(totals.size(), 7u);
  // A range over every type "02" number covers all three parts, so the single group adds the three
  // standard sums and the three actual sums.
  ExpectFigure(totals[4], sums[0] + sums[2] + sums[4]);
  ExpectFigure(totals[5], sums[1] + sums[3] + sums[5]);

  const JobRecord failed = *store->FindEntry(bad.number);
  EXPECT_EQ(failed.status, kFailed);
  EXPECT_NE(failed.message.find("202400"), std::string::npos) << failed.message;
  EXPECT_EQ(store->FindEntry(stray.number)->status, kFailed);
}

}  // namespace
