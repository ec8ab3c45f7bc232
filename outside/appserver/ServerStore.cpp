/*
 * Keeps the server's queued requests and jobs and the saved condition schemes in one SQLite file
 * in WAL mode, shared by every process that opens it. Every read and update holds lock_ and reuses
 * statements prepared once and cached by their SQL text. New entries go through a group commit:
 * concurrent AddEntry callers queue their records, and one of them writes the whole batch in a
 * single transaction. A Checkpointer thread on a second connection copies the WAL into the
 * database once a commit reports it large, taking lock_ only for the short restart step.
 */
#include "outside/appserver/ServerStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <thread>
#include <utility>

#include "net/WireCodec.h"
#include "platform/DateTime.h"

namespace ox::appserver {

namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE schema_version (version INTEGER NOT NULL);
CREATE TABLE entries (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  number TEXT UNIQUE,
  kind TEXT NOT NULL,
  program TEXT NOT NULL, user_id TEXT NOT NULL, company TEXT NOT NULL,
  db_name TEXT NOT NULL, computer TEXT NOT NULL,
  run_mode INTEGER NOT NULL, moment REAL NOT NULL, periodic INTEGER NOT NULL,
  status TEXT NOT NULL, message TEXT NOT NULL, runs INTEGER NOT NULL,
  created REAL NOT NULL,
  job BLOB NOT NULL);
CREATE INDEX entries_due ON entries (kind, status, moment, id);
CREATE TABLE schemes (
  ncondition TEXT NOT NULL, creator TEXT NOT NULL, programme TEXT NOT NULL,
  scondition TEXT NOT NULL, vcondition TEXT NOT NULL, create_date TEXT NOT NULL,
  PRIMARY KEY (ncondition, creator, programme));
)sql";

constexpr std::string_view kEntryColumns =
    "id, number, kind, program, user_id, company, db_name, computer, run_mode, moment, "
    "periodic, status, message, runs, created, job";

// Raises with the connection's latest error text, so it must be called before anything else runs
// on that connection.
[[noreturn]] void FailWith(sqlite3* db) {
  throw EStoreError(std::string("SQLite: ") + sqlite3_errmsg(db));
}

// Opens a connection in WAL mode, synchronous as the options say, without automatic
// checkpoints (the Checkpointer makes them).
sqlite3* OpenConnection(const std::filesystem::path& file, const StoreOptions& options) {
  sqlite3* db = nullptr;
  // The connection is serialized (FULLMUTEX); a failed open may still return a handle, which has
  // to be closed, while a null handle means SQLite could not allocate one.
  if (sqlite3_open_v2(file.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw EStoreError("Cannot open " + file.string() + ": " + why);
  }
  // Waits up to five seconds for locks held by other connections or processes before a statement
  // fails with busy.
  sqlite3_busy_timeout(db, 5000);
  const std::string pragmas = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=") +
                              (options.durable ? "FULL" : "NORMAL");
  if (sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    const std::string why = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw EStoreError("Cannot open " + file.string() + ": " + why);
  }
  // Automatic checkpoints are turned off so that no commit pays for copying the WAL.
  sqlite3_wal_autocheckpoint(db, 0);
  return db;
}

// An in-memory database cannot be reached from a second connection, so it gets no Checkpointer.
bool InMemory(const std::filesystem::path& file) {
  return file.empty() || file == ":memory:";
}

std::string EntryNumber(TDateTime created, std::int64_t id) {
  char digits[24];
  // Zero-padded to at least six digits: id 42 gives the eight date digits followed by "000042",
  // and id 1234567 gives seven digits.
  std::snprintf(digits, sizeof(digits), "%06lld", static_cast<long long>(id));
  return FormatDateTime("yyyymmdd", created) + digits;
}

}  // namespace

// A statement prepared once (kept by the store) with its values bound in order; it is
// reset for its next use when this object goes.
class ServerStore::Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  // The moved-from object loses its statement pointer, so only one of the two resets the shared
  // cached statement.
  Statement(Statement&& other) noexcept
      : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), bound_(other.bound_) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  // The statement stays in the store's cache; resetting it and clearing its bindings lets the next
  // Prepare of the same SQL start fresh. Two live Statements for the same SQL would share one
  // handle.
  ~Statement() {
    if (stmt_ == nullptr) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

  Statement& Bind(std::string_view text) {
    // Parameters are numbered from 1 in call order, so the Bind calls must follow the order of the
    // "?" marks; SQLITE_TRANSIENT makes SQLite copy the bytes.
    Check(sqlite3_bind_text(stmt_, ++bound_, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  // The six columns of a scheme row, in table order.
  Statement& BindScheme(const SchemeRow& r) {
    return Bind(r.name)
        .Bind(r.creator)
        .Bind(r.programme)
        .Bind(r.controls)
        .Bind(r.values)
        .Bind(r.createDate);
  }
  Statement& BindBlob(std::string_view bytes) {
    Check(sqlite3_bind_blob(stmt_, ++bound_, bytes.data(), static_cast<int>(bytes.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(std::int64_t n) {
    Check(sqlite3_bind_int64(stmt_, ++bound_, n));
    return *this;
  }
  Statement& Bind(double d) {
    Check(sqlite3_bind_double(stmt_, ++bound_, d));
    return *this;
  }
  // True while a row is there to read.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // Any result other than a row or the end, such as busy or a constraint failure, raises
    // EStoreError.
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  std::string Text(int column) const {
    // Column bytes are read as a blob, so the text is returned exactly as stored with no
    // conversion; a NULL column gives an empty string.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const { return sqlite3_column_double(stmt_, column); }

 private:
  void Check(int rc) const {
    if (rc != SQLITE_OK) Fail();
  }
  [[noreturn]] void Fail() const { FailWith(db_); }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int bound_ = 0;
};

namespace {

JobRecord ReadEntry(const auto& row) {
  JobRecord e;
  e.id = row.Int(0);
  e.number = row.Text(1);
  // Column positions follow kEntryColumns; any kind other than "request" reads as a job.
  e.kind = row.Text(2) == "request" ? EntryKind::Request : EntryKind::Job;
  e.program = row.Text(3);
  e.user = row.Text(4);
  e.company = row.Text(5);
  e.database = row.Text(6);
  e.computer = row.Text(7);
  e.runMode = static_cast<int>(row.Int(8));
  e.moment = row.Real(9);
  e.periodic = row.Int(10) != 0;
  e.status = row.Text(11);
  e.message = row.Text(12);
  e.runs = static_cast<int>(row.Int(13));
  e.created = row.Real(14);
  e.job = net::DecodeVariant(row.Text(15));
  return e;
}

}  // namespace

// Copies the WAL into the database on a connection of its own once the WAL has grown
// past a threshold, so that the committing connection never waits for it.
class ServerStore::Checkpointer {
 public:
  // A commit that leaves the WAL at 1000 pages or more wakes the thread.
  static constexpr int kPages = 1000;
  // Applied to this thread's connection only, so a restart blocked by another process's readers
  // gives up within 50 ms instead of holding writers.
  static constexpr int kRestartWaitMs = 50;

  // `writers` is held while this process writes to the store.
  Checkpointer(const std::filesystem::path& file, const StoreOptions& options,
               std::mutex& writers)
      : db_(OpenConnection(file, options)), writers_(writers), thread_([this] { Work(); }) {
    // The restart holds this process's writers up: it gives up soon when readers of
    // another process are still in the WAL.
    sqlite3_busy_timeout(db_, kRestartWaitMs);
  }
  // Stops and joins the thread before closing its connection, so no checkpoint can run on a closed
  // handle.
  ~Checkpointer() {
    {
      const std::lock_guard guard(lock_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // The WAL hook of the writing connection.
  static int Committed(void* self, sqlite3*, const char*, int pages) {
    // Runs on the committing thread while the commit is finishing, so it only sets a flag and
    // never checkpoints itself.
    if (pages >= kPages) static_cast<Checkpointer*>(self)->Wake();
    return SQLITE_OK;
  }

 private:
  void Wake() {
    {
      const std::lock_guard guard(lock_);
      due_ = true;
    }
    wake_.notify_one();
  }
  void Work() {
    std::unique_lock guard(lock_);
    for (;;) {
      // A wake that arrives during a checkpoint leaves due_ set, so another round follows at once.
      wake_.wait(guard, [this] { return stopping_ || due_; });
      if (stopping_) return;
      due_ = false;
      guard.unlock();
      // The bulk is copied without holding up writers; then, between two commits, a
      // short restart copies what they added meanwhile and lets the next commit write
      // the WAL from its start, so that it stays small under steady load. A failed
      // checkpoint leaves the WAL as it is; the next one takes it up.
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      {
        // Taking the store's writer lock keeps this process's commits out while the restart runs.
        const std::lock_guard between(writers_);
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
      }
      guard.lock();
    }
  }

  sqlite3* db_;
  std::mutex& writers_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  // Declared last so the thread starts only after the connection, lock and condition it uses have
  // been built.
  std::thread thread_;
};

// An entry waiting for the writer.
struct ServerStore::Pending {
  // Each Pending lives on its caller's stack; the writer may use it only until it sets done, and
  // the caller returns only after that.
  JobRecord entry;
  std::string job;
  std::exception_ptr failure;
  bool done = false;
};

ServerStore::ServerStore(const std::filesystem::path& file, StoreOptions options)
    : db_(OpenConnection(file, options)) {
  try {
    CreateSchema();
    // The hook is installed after the Checkpointer exists, because the hook's context pointer is
    // that object.
    if (!InMemory(file)) {
      checkpointer_ = std::make_unique<Checkpointer>(file, options, lock_);
      sqlite3_wal_hook(db_, &Checkpointer::Committed, checkpointer_.get());
    }
  } catch (...) {
    // The destructor does not run when the constructor throws, so statements cached by
    // CreateSchema are finalized here and the connection closed.
    for (auto& [sql, stmt] : prepared_)
      sqlite3_finalize(stmt);
    sqlite3_close(db_);
    throw;
  }
}

ServerStore::~ServerStore() {
  // The hook is removed before the Checkpointer is destroyed, so no commit can call into a freed
  // object.
  sqlite3_wal_hook(db_, nullptr, nullptr);
  checkpointer_.reset();
  for (auto& [sql, stmt] : prepared_)
    sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

ServerStore::Statement ServerStore::Prepare(std::string_view sql) const {
  auto found = prepared_.find(std::string(sql));
  if (found == prepared_.end()) {
    sqlite3_stmt* stmt = nullptr;
    // SQLITE_PREPARE_PERSISTENT marks each statement as long-lived; the cache keeps it until the
    // store is destroyed.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK)
      FailWith(db_);
    found = prepared_.emplace(std::string(sql), stmt).first;
  }
  return Statement(db_, found->second);
}

void ServerStore::Exec(std::string_view sql) const {
  char* error = nullptr;
  // Exec runs scripts with several statements, such as kSchema, which a single prepared statement
  // cannot hold.
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw EStoreError("SQLite: " + why);
  }
}

void ServerStore::CreateSchema() {
  // The write lock is taken before the check, so two processes opening a new file together cannot
  // both create the tables.
  Prepare("BEGIN IMMEDIATE").Step();
  try {
    Statement probe = Prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
    probe.Step();
    if (probe.Int(0) == 0) {
      Exec(kSchema);
      Prepare("INSERT INTO schema_version (version) VALUES (?)")
          .Bind(std::int64_t{kSchemaVersion})
          .Step();
    }
    Statement version = Prepare("SELECT max(version) FROM schema_version");
    version.Step();
    // A file written by another schema version is refused rather than used.
    if (version.Int(0) != kSchemaVersion)
      throw EStoreError("Database schema version " + std::to_string(version.Int(0)) +
                        " is not version " + std::to_string(kSchemaVersion) + " of this server");
    Prepare("COMMIT").Step();
  } catch (...) {
    // Undoes a partly created schema so that the next open starts again from an empty file.
    Exec("ROLLBACK");
    throw;
  }
}

JobRecord ServerStore::AddEntry(JobRecord entry) {
  std::string job = net::EncodeVariant(entry.job);
  return AddEntry(std::move(entry), std::move(job));
}

JobRecord ServerStore::AddEntry(JobRecord entry, std::string encodedJob) {
  Pending pending{std::move(entry), std::move(encodedJob), nullptr, false};
  std::unique_lock guard(queueLock_);
  // The pointer is queued under queueLock_ before the wait, so whichever caller writes next takes
  // this entry in its batch.
  queue_.push_back(&pending);
  for (;;) {
    // When done is still false and nobody is writing, this entry must still be in queue_, because
    // every taken group is marked done before writing_ is cleared.
    committed_.wait(guard, [&] { return pending.done || !writing_; });
    if (pending.done) break;
    // No commit in progress: this caller writes one group, its own entry in it, and
    // hands the next group to another waiting caller.
    writing_ = true;
    std::vector<Pending*> group;
    group.swap(queue_);
    guard.unlock();
    Store(group);
    guard.lock();
    for (Pending* done : group)
      done->done = true;
    writing_ = false;
    committed_.notify_all();
  }
  // A failed batch fails every caller in it with the same exception.
  if (pending.failure) std::rethrow_exception(pending.failure);
  return std::move(pending.entry);
}

void ServerStore::Store(std::vector<Pending*>& group) {
  const std::lock_guard guard(lock_);
  try {
    Prepare("BEGIN IMMEDIATE").Step();
    try {
      // The write lock is held, so the ids that follow the last one given are this
      // group's: each row is written once, number included.
      Statement last = Prepare(
          "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'entries'), 0), "
          "coalesce((SELECT max(id) FROM entries), 0))");
      last.Step();
      // For example, a sequence of 10 and a highest id of 8 after deletions give the next entries
      // ids 11 and 12, so ids are never reused.
      std::int64_t id = last.Int(0);
      for (Pending* pending : group) {
        JobRecord& e = pending->entry;
        e.id = ++id;
        e.number = EntryNumber(e.created, e.id);
        Prepare(
            "INSERT INTO entries (id, number, kind, program, user_id, company, db_name, "
            "computer, run_mode, moment, periodic, status, message, runs, created, job) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .Bind(e.id)
            .Bind(e.number)
            .Bind(e.kind == EntryKind::Request ? "request" : "job")
            .Bind(e.program)
            .Bind(e.user)
            .Bind(e.company)
            .Bind(e.database)
            .Bind(e.computer)
            .Bind(std::int64_t{e.runMode})
            .Bind(e.moment)
            .Bind(std::int64_t{e.periodic})
            .Bind(e.status)
            .Bind(e.message)
            .Bind(std::int64_t{e.runs})
            .Bind(e.created)
            .BindBlob(pending->job)
            .Step();
      }
      Prepare("COMMIT").Step();
    } catch (...) {
      // Rolls back only when a transaction is still open; a failed BEGIN leaves none.
      if (sqlite3_get_autocommit(db_) == 0) Prepare("ROLLBACK").Step();
      throw;
    }
  } catch (...) {
    // The whole group failed: none of it is stored, and every caller learns why.
    for (Pending* pending : group)
      pending->failure = std::current_exception();
  }
}

std::optional<JobRecord> ServerStore::FindEntry(std::string_view number) const {
  const std::lock_guard guard(lock_);
  Statement row =
      Prepare("SELECT " + std::string(kEntryColumns) + " FROM entries WHERE number = ?");
  row.Bind(number);
  if (!row.Step()) return std::nullopt;
  return ReadEntry(row);
}

std::vector<JobRecord> ServerStore::Entries() const {
  const std::lock_guard guard(lock_);
  Statement row = Prepare("SELECT " + std::string(kEntryColumns) + " FROM entries ORDER BY id");
  std::vector<JobRecord> out;
  while (row.Step())
    out.push_back(ReadEntry(row));
  return out;
}

std::vector<JobRecord> ServerStore::DueJobs(TDateTime now,
                                            std::initializer_list<std::string_view> states) const {
  const std::lock_guard guard(lock_);
  std::vector<JobRecord> out;
  for (std::string_view state : states) {
    // One query per state; the results are merged and then sorted together.
    Statement row = Prepare("SELECT " + std::string(kEntryColumns) +
                            " FROM entries WHERE kind = 'job' AND status = ? AND moment <= ?");
    row.Bind(state).Bind(now);
    while (row.Step())
      out.push_back(ReadEntry(row));
  }
  // Oldest moment first, with id breaking ties: two jobs due at the same moment in different
  // states come out lowest id first.
  std::stable_sort(out.begin(), out.end(), [](const JobRecord& a, const JobRecord& b) {
    return a.moment != b.moment ? a.moment < b.moment : a.id < b.id;
  });
  return out;
}

void ServerStore::UpdateEntry(const JobRecord& e, bool withJob) {
  // The job is encoded before the lock is taken so the lock is held for a shorter time; when
  // withJob is false the stored job is left as it is.
  const std::string job = withJob ? net::EncodeVariant(e.job) : std::string();
  const std::lock_guard guard(lock_);
  Statement update = withJob
                         ? Prepare(
                               "UPDATE entries SET status = ?, message = ?, moment = ?, runs = ?, "
                               "job = ? WHERE id = ?")
                         : Prepare(
                               "UPDATE entries SET status = ?, message = ?, moment = ?, runs = ? "
                               "WHERE id = ?");
  update.Bind(e.status).Bind(e.message).Bind(e.moment).Bind(std::int64_t{e.runs});
  if (withJob) update.BindBlob(job);
  update.Bind(e.id).Step();
}

int ServerStore::MoveDue(TDateTime now, std::string_view from, std::string_view to,
                         std::string_view prefix, std::string_view suffix) {
  const std::lock_guard guard(lock_);
  // The new message is prefix, the entry's program and suffix joined: "a", "P" and "b" give "aPb".
  // The result is the number of entries moved.
  Prepare(
      "UPDATE entries SET status = ?, message = ? || program || ? "
      "WHERE kind = 'job' AND status = ? AND moment <= ?")
      .Bind(to)
      .Bind(prefix)
      .Bind(suffix)
      .Bind(from)
      .Bind(now)
      .Step();
  return sqlite3_changes(db_);
}

bool ServerStore::MoveState(std::int64_t id, std::string_view from, std::string_view to) {
  const std::lock_guard guard(lock_);
  // Compare-and-set: of two callers moving the same entry out of `from`, only the first gets true.
  Prepare("UPDATE entries SET status = ? WHERE id = ? AND status = ?")
      .Bind(to)
      .Bind(id)
      .Bind(from)
      .Step();
  return sqlite3_changes(db_) == 1;
}

namespace {

constexpr std::string_view kSchemeColumns =
    "SELECT ncondition, creator, programme, scondition, vcondition, create_date FROM schemes";

std::vector<SchemeRow> ReadSchemes(auto&& row) {
  std::vector<SchemeRow> out;
  while (row.Step())
    out.push_back({row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Text(4), row.Text(5)});
  return out;
}

}  // namespace

std::vector<SchemeRow> ServerStore::Schemes(const std::string& user,
                                            const std::string& program) const {
  const std::lock_guard guard(lock_);
  Statement row = Prepare(std::string(kSchemeColumns) +
                          " WHERE creator = ? AND programme = ? ORDER BY ncondition");
  row.Bind(user).Bind(program);
  return ReadSchemes(row);
}

std::vector<SchemeRow> ServerStore::AllSchemes() const {
  const std::lock_guard guard(lock_);
  return ReadSchemes(
      Prepare(std::string(kSchemeColumns) + " ORDER BY creator, programme, ncondition"));
}

bool ServerStore::SaveScheme(const SchemeRow& r, bool replace) {
  const std::lock_guard guard(lock_);
  // With replace, an existing row with the same name, creator and programme is overwritten;
  // without it, that row is kept and the result is false.
  Prepare(std::string(replace ? "INSERT OR REPLACE" : "INSERT OR IGNORE") +
          " INTO schemes (ncondition, creator, programme, scondition, vcondition, create_date) "
          "VALUES (?, ?, ?, ?, ?, ?)")
      .BindScheme(r)
      .Step();
  return sqlite3_changes(db_) == 1;
}

bool ServerStore::DeleteScheme(const SchemeKey& k) {
  const std::lock_guard guard(lock_);
  Prepare("DELETE FROM schemes WHERE ncondition = ? AND creator = ? AND programme = ?")
      .Bind(k.name)
      .Bind(k.user)
      .Bind(k.program)
      .Step();
  return sqlite3_changes(db_) == 1;
}

bool ServerStore::UpdateScheme(const SchemeKey& k, const SchemeRow& r) {
  const std::lock_guard guard(lock_);
  try {
    Prepare(
        "UPDATE schemes SET ncondition = ?, creator = ?, programme = ?, scondition = ?, "
        "vcondition = ?, create_date = ? WHERE ncondition = ? AND creator = ? AND programme = ?")
        .BindScheme(r)
        .Bind(k.name)
        .Bind(k.user)
        .Bind(k.program)
        .Step();
  } catch (const EStoreError&) {
    // Renaming onto a key that already exists gives false rather than an error; so does a key that
    // matches no row.
    if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY) return false;
    throw;
  }
  return sqlite3_changes(db_) == 1;
}

bool ServerStore::SchemeExists(const SchemeKey& k) const {
  const std::lock_guard guard(lock_);
  Statement row =
      Prepare("SELECT 1 FROM schemes WHERE ncondition = ? AND creator = ? AND programme = ?");
  row.Bind(k.name).Bind(k.user).Bind(k.program);
  // True as soon as one row matches; the row is not read.
  return row.Step();
}

}  // namespace ox::appserver
