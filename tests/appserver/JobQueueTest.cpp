// The queue's worker and the later runs of periodic jobs.
#include <gtest/gtest.h>

#include <future>

#include "outside/appserver/JobQueue.h"
#include "outside/appserver/PeriodicSchedule.h"
#include "platform/DateTime.h"
#include "tests/appserver/ServerHarness.h"
#include "tests/support/TestMachine.h"

namespace ox::appserver {
namespace {

using test::SampleJob;

// A date plus a time of day; At(2024, 3, 5, 8, 5) is 5 March 2024 at 08:05.
TDateTime At(int y, int m, int d, int hh = 0, int mm = 0) {
  return EncodeDate(y, m, d) + EncodeTime(hh, mm, 0, 0);
}

// Answers "none" for an empty optional, so a case can expect that no run follows.
std::string Shown(std::optional<TDateTime> t) {
  return t ? FormatDateTime("yyyymmdd hh:nn", *t) : "none";
}

// The period array [ "Y", time, pattern, range ] as the client builds it.
Variant Period(const Variant& pattern, const Variant& range = VarArrayOf({u"20240101", 0})) {
  // Every period runs at 08:05; the range's second element picks the kind of limit, with 1
  // followed by a run count and 2 followed by an end date in the cases below.
  return VarArrayOf({u"Y", u"08:05", pattern, range});
}

TEST(PeriodicScheduleTest, NextRunFollowsTheCycleAndTheRange) {
  // The pattern's first element is the cycle (0 days, 1 weeks, 2 months, 3 hours), the rest its
  // step and place in the cycle.
  const Variant daily3 = VarArrayOf({0, u"3"});
  const Variant weeklyTuesday = VarArrayOf({1, VarArrayOf({u"1", 2})});
  const Variant fortnightlyMonday = VarArrayOf({1, VarArrayOf({u"2", 1})});
  // Day 31 monthly clamps to the month's end: from 31 January the next run is 29 February 2024,
  // and from there it returns to 31 March, so the clamp is not carried forward.
  const Variant monthly31 = VarArrayOf({2, VarArrayOf({0, u"1", u"31"})});
  const Variant everyTwoMonthsFirstMonday = VarArrayOf({2, VarArrayOf({1, u"2", 0, 1})});
  const Variant lastFriday = VarArrayOf({2, VarArrayOf({1, u"1", 4, 5})});
  // From 23:00 every 1.5 hours gives 00:30 the next day; a zero step or cycle 7 gives no run; with
  // three runs allowed, runsDone 3 ends the series, and an end date only admits runs on or before
  // it.
  const struct {
    const char* name;
    Variant period;
    TDateTime last;
    int runsDone;
    const char* next;
  } cases[] = {
      {"every 3 days", Period(daily3), At(2024, 3, 5, 8, 5), 1, "20240308 08:05"},
      {"weekly on Tuesday from a Tuesday", Period(weeklyTuesday), At(2024, 3, 5, 8, 5), 1,
       "20240312 08:05"},
      {"every 2 weeks on Monday", Period(fortnightlyMonday), At(2024, 3, 4, 8, 5), 1,
       "20240318 08:05"},
      {"day 31 into February", Period(monthly31), At(2024, 1, 31, 8, 5), 1, "20240229 08:05"},
      {"day 31 back to March 31", Period(monthly31), At(2024, 2, 29, 8, 5), 1, "20240331 08:05"},
      {"first Monday every 2 months", Period(everyTwoMonthsFirstMonday), At(2024, 4, 1, 8, 5), 1,
       "20240603 08:05"},
      {"last Friday", Period(lastFriday), At(2024, 5, 31, 8, 5), 1, "20240628 08:05"},
      {"every 1.5 hours", Period(VarArrayOf({3, 1.5})), At(2024, 3, 5, 23, 0), 1, "20240306 00:30"},
      {"hourly without hours", Period(VarArrayOf({3, 0.0})), At(2024, 3, 5), 1, "none"},
      {"unknown cycle", Period(VarArrayOf({7, 1})), At(2024, 3, 5), 1, "none"},
      {"two of three runs made", Period(daily3, VarArrayOf({u"20240101", 1, u"3"})),
       At(2024, 3, 5, 8, 5), 2, "20240308 08:05"},
      {"three of three runs made", Period(daily3, VarArrayOf({u"20240101", 1, u"3"})),
       At(2024, 3, 5, 8, 5), 3, "none"},
      {"next run on the end date", Period(daily3, VarArrayOf({u"20240101", 2, u"20240308"})),
       At(2024, 3, 5, 8, 5), 1, "20240308 08:05"},
      {"next run past the end date", Period(daily3, VarArrayOf({u"20240101", 2, u"20240307"})),
       At(2024, 3, 5, 8, 5), 1, "none"},
      {"no period", Variant(u"Y"), At(2024, 3, 5), 1, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Shown(NextRun(c.period, c.last, c.runsDone)), c.next);
  }
}

// A periodic job whose value 1 is the run date and value 2 the month of the run.
Variant PeriodicJob(TDateTime firstRun) {
  Variant job = SampleJob(u"20240305", 2, firstRun);
  VarArrayRedim(job, 4);
  // Value 2's second and third elements are the first and last day of the run's month.
  job[2][2] = VarArrayOf({u"\x04", u"20240301", u"20240331"});
  job[3] = Period(VarArrayOf({0, u"1"}));
  // job[4] holds a count and that many records, each made of parts joined by \x03; the last part
  // of each names the value it changes.
  const std::u16string sep(1, u'\x03');
  const std::u16string single = u"1" + sep + u"ed01" + sep + u"Y" + sep + u"0" + sep + u"0" + sep +
                                u"0" + sep + u"0" + sep + u"D" + sep + u"1";
  const std::u16string range = u"0" + sep + u"Sp02" + sep + u"Y" + sep + u"0" + sep + u"1" + sep +
                               u"1" + sep + u"0" + sep + u"Y" + sep + u"0" + sep + u"1" + sep +
                               u"2" + sep + u"0" + sep + u"D" + sep + u"2";
  job[4] = VarArrayOf({2, single, range});
  return job;
}

// Each test has its own store on the test machine and a clock fixed at `now` that the test moves.
class JobQueueTest : public ::testing::Test {
 protected:
  // `moment` decides when the job is due; `created` takes the current `now`.
  JobRecord Submit(const Variant& job, TDateTime moment, bool periodic = false) {
    JobRecord e;
    e.program = "MVAR52";
    e.moment = moment;
    e.created = now;
    e.periodic = periodic;
    e.status = kQueued;
    e.job = job;
    return store->AddEntry(e);
  }
  // The record must exist in the store.
  JobRecord Stored(const JobRecord& e) { return *store->FindEntry(e.number); }
  // The lambda captures this, so a change to `now` changes what the queue finds due.
  JobQueue Queue(ModuleRunner runner = {}) {
    return JobQueue(
        store, [this] { return now; }, std::move(runner));
  }

  ox::test::TestMachine machine;
  std::shared_ptr<ServerStore> store =
      std::make_shared<ServerStore>(machine.driveC().path() / "queue.db");
  TDateTime now = At(2024, 3, 5, 12, 0);
};

TEST_F(JobQueueTest, WithoutAModuleDueJobsAreMarkedRunnableAndWait) {
  const JobRecord due = Submit(SampleJob(), now);
  // TDateTime counts days, so now + 1 is a day later and not yet due.
  const JobRecord later = Submit(SampleJob(), now + 1);
  JobQueue queue = Queue();
  EXPECT_EQ(queue.RunDue(), 1);
  EXPECT_EQ(Stored(due).status, kRunnable);
  EXPECT_NE(Stored(due).message.find("no server module"), std::string::npos);
  EXPECT_EQ(Stored(later).status, kQueued);
  // Runnable is not taken again by a queue without a module, so the count is 0.
  EXPECT_EQ(queue.RunDue(), 0);  // a runnable job is not taken again without a module
}

TEST_F(JobQueueTest, DueJobsGoToTheModuleInOrderOfTheirMoments) {
  // Submitted out of order: second is 0.1 day (2.4 hours) before now and first 0.2 day, so the
  // order must come from the moments.
  const JobRecord second = Submit(SampleJob(u"second"), now - 0.1);
  const JobRecord first = Submit(SampleJob(u"first"), now - 0.2);
  const JobRecord broken = Submit(SampleJob(u"broken"), now);
  // All three become runnable here; the queue below, having a module, takes runnable jobs as well.
  Queue().RunDue();  // no module yet: runnable
  std::vector<std::string> order;
  JobQueue queue = Queue([&](const JobRecord& job) -> ModuleOutcome {
    order.push_back(job.number);
    // A throw marks that job failed with the exception's message, and the others still run.
    if (job.id == broken.id) throw Exception("module failed");
    return {true, "12 rows"};
  });
  EXPECT_EQ(queue.RunDue(), 3);
  EXPECT_EQ(order, (std::vector<std::string>{first.number, second.number, broken.number}));
  EXPECT_EQ(Stored(first).status, kDone);
  EXPECT_EQ(Stored(first).message, "12 rows");
  EXPECT_EQ(Stored(first).runs, 1);
  EXPECT_EQ(Stored(broken).status, kFailed);
  EXPECT_EQ(Stored(broken).message, "module failed");
  // Done and failed jobs are not taken again.
  EXPECT_EQ(queue.RunDue(), 0);
}

TEST_F(JobQueueTest, APeriodicJobComesBackWithItsDatesShifted) {
  // Daily from 31 March: the next run is 1 April, value 1 moves to 20240401 and value 2 to April's
  // first and last day, so the range follows the new month instead of a fixed span.
  const TDateTime firstRun = At(2024, 3, 31, 8, 5);
  now = firstRun;
  const JobRecord job = Submit(PeriodicJob(firstRun), firstRun, true);
  EXPECT_EQ(Queue([](const JobRecord&) { return ModuleOutcome{true, ""}; }).RunDue(), 1);
  const JobRecord after = Stored(job);
  EXPECT_EQ(after.status, kQueued);
  EXPECT_EQ(after.runs, 1);
  EXPECT_EQ(Shown(after.moment), "20240401 08:05");
  EXPECT_EQ(after.job[2][1].asString(), "20240401");
  EXPECT_EQ(after.job[2][2][1].asString(), "20240401");
  EXPECT_EQ(after.job[2][2][2].asString(), "20240430");
  // Element 11 of the first array holds the moment of the next run.
  EXPECT_EQ(Shown(after.job[0][11].asDate()), "20240401 08:05");
}

// The report's year-month as a dynamic field of kind "M" (the run's month moved by a
// number of months), on a monthly job run on the 5th: each run takes the month its
// record says from its own run date, across the turn of the year too.
TEST_F(JobQueueTest, APeriodicJobsYearMonthMovesWithEachRun) {
  const std::u16string sep(1, u'\x03');
  const struct {
    const char* name;
    const char16_t* months;  // the record's count
    TDateTime firstRun;
    std::vector<std::string> shown;  // the year-month of each following run
  } cases[] = {
      {"the month before", u"-1", At(2023, 11, 5, 8, 5), {"202311", "202312", "202401"}},
      {"the run's month", u"0", At(2023, 12, 5, 8, 5), {"202401", "202402", "202403"}},
      {"two months on", u"2", At(2024, 10, 5, 8, 5), {"202501", "202502", "202503"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store per case, so each first RunDue finds only that case's job.
    store = std::make_shared<ServerStore>(machine.driveC().path() / (std::string(c.name) + ".db"));
    Variant job = SampleJob(u"202301", 2, c.firstRun);
    VarArrayRedim(job, 4);
    job[3] = Period(VarArrayOf({2, VarArrayOf({0, u"1", u"5"})}));
    // A kind "M" record: value 1 becomes the next run's month moved by the count; e.g. first run 5
    // October 2024, next run 5 November, plus 2 gives "202501".
    job[4] = VarArrayOf({1, u"1" + sep + u"ed01" + sep + u"Y" + sep + c.months + sep + u"1" + sep +
                                u"0" + sep + u"0" + sep + u"M" + sep + u"1"});
    now = c.firstRun;
    JobRecord e = Submit(job, c.firstRun, true);
    for (const std::string& expected : c.shown) {
      // A new queue for each run; moving `now` to the stored moment below makes the next run due.
      ASSERT_EQ(Queue([](const JobRecord&) { return ModuleOutcome{true, ""}; }).RunDue(), 1);
      e = Stored(e);
      EXPECT_EQ(e.status, kQueued);
      EXPECT_EQ(FormatDateTime("dd hh:nn", e.moment), "05 08:05");
      EXPECT_EQ(e.job[2][1].asString(), expected) << Shown(e.moment);
      EXPECT_EQ(e.job[0][11].asDate(), e.moment);
      // Value 2's second element is named by no record, so it stays as the sample job built it.
      EXPECT_EQ(e.job[2][2][2].asString(), "WO009");  // not a dynamic field
      now = e.moment;
    }
  }
}

TEST_F(JobQueueTest, TheWorkerTakesADueJobAtItsInterval) {
  std::promise<std::string> taken;
  JobQueue queue = Queue([&](const JobRecord& job) {
    taken.set_value(job.number);
    return ModuleOutcome{true, ""};
  });
  // The worker ticks every 10 ms; the job is submitted after Start, so a later tick must take it.
  queue.Start(std::chrono::milliseconds(10));
  const JobRecord job = Submit(SampleJob(), now);
  EXPECT_EQ(taken.get_future().get(), job.number);
  // The module signals before the queue writes done, so the status is checked only after Stop.
  queue.Stop();
  EXPECT_EQ(Stored(job).status, kDone);
}

}  // namespace
}  // namespace ox::appserver
