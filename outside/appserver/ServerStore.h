// The application server's storage: one SQLite file in WAL mode, created on first use
// with a versioned schema. It keeps
// - jobs submitted with Request (the whole job variant, losslessly, plus the columns
//   the queue and the operators look at) and requests numbered with Request1;
// - condition schemes keyed by (name, user, program); their texts are kept as the
//   bytes the client sent (the server's code page).
// Every statement binds its values and is prepared once; every method is safe from any
// thread.
//
// New entries are committed in groups by one writer at a time: a caller that finds no
// writer at work becomes the writer and stores every entry waiting then, its own
// among them, in one transaction; the others wait, and the next group is written by
// one of them. AddEntry returns once
// the transaction holding its entry is committed.
// Durable (the default) means synchronous=FULL: a committed entry survives a power cut
// or an OS crash; otherwise synchronous=NORMAL, where it survives a crash of the
// process only. WAL checkpoints run on a connection and thread of their own, so they
// never hold up a commit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ox::appserver {

class EStoreError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EStoreError"; }
};

// What a numbered entry is: a queued job (Request) or a request run in the client
// (Request1).
enum class EntryKind { Job, Request };

// Job states. A job waits (Queued) until its moment, is handed to the report's server
// module (Running) and ends Done or Failed; a periodic job goes back to Queued with its
// next moment. Runnable: due, but no server module can run it yet.
inline constexpr std::string_view kQueued = "queued";
inline constexpr std::string_view kRunnable = "runnable";
inline constexpr std::string_view kRunning = "running";
inline constexpr std::string_view kDone = "done";
inline constexpr std::string_view kFailed = "failed";
inline constexpr std::string_view kRequested = "requested";
inline constexpr std::string_view kReported = "reported";

struct JobRecord {
  std::int64_t id = 0;
  std::string number;
  EntryKind kind = EntryKind::Job;
  std::string program, user, company, database, computer;  // UTF-8
  int runMode = 0;
  TDateTime moment = 0;  // when it is due
  bool periodic = false;
  std::string status;
  std::string message;  // UTF-8
  int runs = 0;
  TDateTime created = 0;
  Variant job;  // the job variant as submitted, its values shifted by every periodic run
};

struct SchemeKey {
  std::string name, user, program;
};

struct SchemeRow {
  std::string name;        // NCONDITION
  std::string creator;     // CREATOR
  std::string programme;   // PROGRAMME
  std::string controls;    // SCONDITION
  std::string values;      // VCONDITION
  std::string createDate;  // CREATE_DATE, YYYYMMDD
  SchemeKey key() const { return {name, creator, programme}; }
};

struct StoreOptions {
  bool durable = true;  // synchronous=FULL, else NORMAL
};

class ServerStore {
 public:
  static constexpr int kSchemaVersion = 1;

  // Opens the file (":memory:" for a store that lives in memory), creating it and its
  // schema when new; raises EStoreError for a file that cannot be opened or has a
  // schema newer than this server knows.
  explicit ServerStore(const std::filesystem::path& file, StoreOptions options = {});
  ~ServerStore();
  ServerStore(const ServerStore&) = delete;
  ServerStore& operator=(const ServerStore&) = delete;

  // Stores a new entry (id and number are assigned) once its transaction is committed
  // and answers it.
  JobRecord AddEntry(JobRecord entry);
  // The same with the job variant already encoded (entry.job is not looked at).
  JobRecord AddEntry(JobRecord entry, std::string encodedJob);
  std::optional<JobRecord> FindEntry(std::string_view number) const;
  // Every entry in number order.
  std::vector<JobRecord> Entries() const;
  // Jobs due at `now` in one of the states, by moment and then number.
  std::vector<JobRecord> DueJobs(TDateTime now,
                                 std::initializer_list<std::string_view> states) const;
  // Writes status, message, moment and runs back, and the job variant when withJob.
  void UpdateEntry(const JobRecord& entry, bool withJob = true);
  // Moves every job due at `now` from `from` to `to` with the message
  // prefix + program + suffix; answers how many moved.
  int MoveDue(TDateTime now, std::string_view from, std::string_view to, std::string_view prefix,
              std::string_view suffix);
  // Moves a job from one state to another; false when it was not in that state.
  bool MoveState(std::int64_t id, std::string_view from, std::string_view to);

  std::vector<SchemeRow> Schemes(const std::string& user, const std::string& program) const;
  std::vector<SchemeRow> AllSchemes() const;
  // False (nothing changed) when the key exists and replace is false.
  bool SaveScheme(const SchemeRow& row, bool replace);
  bool DeleteScheme(const SchemeKey& key);
  // Replaces the row of `key` by `row` (its key may differ); false when `key` is not
  // stored or the new key belongs to another row.
  bool UpdateScheme(const SchemeKey& key, const SchemeRow& row);
  bool SchemeExists(const SchemeKey& key) const;

 private:
  class Statement;
  struct Pending;
  class Checkpointer;
  void CreateSchema();
  Statement Prepare(std::string_view sql) const;
  void Exec(std::string_view sql) const;
  void Store(std::vector<Pending*>& group);

  mutable std::mutex lock_;
  sqlite3* db_ = nullptr;
  mutable std::unordered_map<std::string, sqlite3_stmt*> prepared_;  // by SQL text
  std::unique_ptr<Checkpointer> checkpointer_;

  std::mutex queueLock_;
  std::condition_variable committed_;
  std::vector<Pending*> queue_;
  bool writing_ = false;  // a caller is the writer
};

}  // namespace ox::appserver
