/*
 * Runs due jobs. Without a runner, one store call marks them all. With a runner, each due job is
 * taken by moving its state to running, run, and recorded through Finish. Start runs RunDue on one
 * worker thread each interval until Stop; lock_ guards stopping_ and the start of the worker.
 */
#include "outside/appserver/JobQueue.h"

#include <utility>

#include "outside/appserver/PeriodicSchedule.h"

namespace ox::appserver {

JobQueue::JobQueue(std::shared_ptr<ServerStore> store, ServerClock clock, ModuleRunner runner)
    : store_(std::move(store)), clock_(std::move(clock)), runner_(std::move(runner)) {}

JobQueue::~JobQueue() {
  Stop();
}

int JobQueue::RunDue() {
  // Without a module one statement marks every due job, whatever their number.
  if (!runner_)
    return store_->MoveDue(clock_(), kQueued, kRunnable, "due; no server module for ",
                           " is installed");
  const std::vector<JobRecord> due = store_->DueJobs(clock_(), {kQueued, kRunnable});
  for (const JobRecord& job : due)
    Take(job);
  return static_cast<int>(due.size());
}

void JobQueue::Take(JobRecord job) {
  // MoveState fails when the entry is no longer in job.status, so when several queues share one
  // store only one of them runs a given job.
  if (!store_->MoveState(job.id, job.status, kRunning)) return;  // another worker has it
  ModuleOutcome outcome;
  try {
    outcome = runner_(job);
  } catch (const std::exception& error) {
    outcome = {false, error.what()};
  }
  Finish(std::move(job), outcome);
}

void JobQueue::Finish(JobRecord job, const ModuleOutcome& outcome) {
  job.message = outcome.message;
  job.runs += 1;
  job.status = outcome.ok ? kDone : kFailed;
  bool shifted = false;
  // For a periodic job, e.g. after its third run, NextRun(period, moment, 3) may give a next
  // moment; the job is then queued again with shifted dates, otherwise it stays done or failed.
  if (job.periodic && VarArrayHighBound(job.job, 1) >= 4) {
    if (const std::optional<TDateTime> next = NextRun(job.job[3], job.moment, job.runs)) {
      job.moment = *next;
      job.job = ShiftForRun(job.job, *next);
      job.status = kQueued;
      shifted = true;
    }
  }
  store_->UpdateEntry(job, shifted);
}

void JobQueue::Start(std::chrono::milliseconds interval) {
  const std::lock_guard guard(lock_);
  if (worker_.joinable()) return;
  stopping_ = false;
  worker_ = std::thread([this, interval] { Work(interval); });
}

void JobQueue::Stop() {
  {
    const std::lock_guard guard(lock_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void JobQueue::Work(std::chrono::milliseconds interval) {
  std::unique_lock guard(lock_);
  while (!stopping_) {
    // The lock is released while the store is worked, so Stop can set stopping_ meanwhile;
    // wait_for then returns early instead of sleeping out the interval.
    guard.unlock();
    try {
      RunDue();
    } catch (const std::exception&) {
      // A store failure leaves the jobs as they were; the next round tries again.
    }
    guard.lock();
    wake_.wait_for(guard, interval, [this] { return stopping_; });
  }
}

}  // namespace ox::appserver
