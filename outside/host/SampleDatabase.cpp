/*
 * Keeps the sample SQLite file in step with the SQL scripts and answers message, setting and
 * named-query lookups from it. The constructor joins the scripts, stamps the joined text, and
 * rebuilds the file from scratch whenever the user version differs from that stamp. The lookups go
 * through Statement, which binds Variants as integers or UTF-8 text and turns columns back into
 * Variants. db_ is opened in the constructor and closed in the destructor, or earlier when a
 * rebuild fails.
 */
#include "outside/host/SampleDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <string_view>
#include <sstream>

#include "platform/CodePage.h"

namespace ox::host {

namespace {

// A prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK)
      throw ESampleDataError(std::string("sample data: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, const Variant& value) {
    // A numeric Variant that is not text binds as a 64-bit integer; texts, even numeric-looking
    // ones, and everything else bind as text.
    if (value.isNumeric() && !value.isText()) {
      sqlite3_bind_int64(stmt_, index, value.asInt64());
      return;
    }
    // Narrow texts are in the system code page; the database keeps UTF-8.
    const std::string text = value.isText() ? WideToUtf8(value.asWide()) : VarToStr(value);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because `text` is a local that goes
    // when Bind returns.
    sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  // Any result other than a row, including an error, ends a caller's loop as if the rows had run
  // out.
  bool Step() { return sqlite3_step(stmt_) == SQLITE_ROW; }
  // Runs a statement that answers no rows.
  void Execute(sqlite3* db) {
    if (sqlite3_step(stmt_) != SQLITE_DONE)
      throw ESampleDataError(std::string("sample data: ") + sqlite3_errmsg(db));
  }
  int Columns() const { return sqlite3_column_count(stmt_); }
  int Parameters() const { return sqlite3_bind_parameter_count(stmt_); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text != nullptr ? text : "";
  }
  Variant Value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
      case SQLITE_INTEGER:
        // Integers come back as 32-bit values, so a stored value outside that range does not keep
        // its value.
        return Variant(static_cast<std::int32_t>(sqlite3_column_int64(stmt_, column)));
      case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(stmt_, column));
      case SQLITE_NULL:
        // A NULL column answers as an empty wide text rather than an empty Variant.
        return Variant(u"");
      default:
        return Variant(Utf8ToWide(Text(column)));
    }
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample data scripts of `scripts` (*.sql) in name order, as one text.
std::string JoinedScripts(const std::filesystem::path& scripts) {
  std::vector<std::filesystem::path> files;
  // A missing path or a non-directory finds no files and ends in the error below, as does a
  // directory without .sql files.
  if (std::filesystem::is_directory(scripts))
    for (const auto& entry : std::filesystem::directory_iterator(scripts))
      if (entry.path().extension() == ".sql") files.push_back(entry.path());
  if (files.empty()) throw ESampleDataError("no sample data scripts in " + scripts.string());
  // Sorting the paths gives name order, so a hypothetical 01_schema.sql runs before 02_data.sql;
  // the newline after each keeps a last line without one from running into the next script.
  std::sort(files.begin(), files.end());
  std::string all;
  for (const auto& file : files)
    all += ReadFile(file) + "\n";
  return all;
}

// What a database made from `script` keeps as its user version: FNV-1a of the text,
// never 0 (the version of a database made by nothing).
std::int32_t ScriptStamp(std::string_view script) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : script)
    hash = (hash ^ c) * 16777619u;
  // Clearing the top bit keeps the stamp a non-negative int32; a hash that clears to 0, such as
  // 0x80000000, is stored as 1, so a scripted database never looks unmade.
  hash &= 0x7fffffffu;
  return static_cast<std::int32_t>(hash == 0 ? 1 : hash);
}

}  // namespace

SampleDatabase::SampleDatabase(const std::filesystem::path& file,
                               const std::filesystem::path& scripts) {
  const std::string script = JoinedScripts(scripts);
  const std::int32_t stamp = ScriptStamp(script);
  Open(file);
  // A newly created empty file reads 0 and a stamp is never 0, so a new file always goes on to be
  // built.
  if (Stamp() == stamp) return;
  // Made by other scripts (an older build's) or not at all: the sample data is the
  // scripts' alone, so it is made again rather than read with tables it lacks.
  sqlite3_close(db_);
  db_ = nullptr;
  std::filesystem::remove(file);
  Open(file);
  try {
    // Scripts and stamp run in one transaction, so a COMMIT writes the stamp together with all of
    // the scripts' changes.
    Execute("BEGIN;\n" + script + "\nPRAGMA user_version = " + std::to_string(stamp) +
            ";\nCOMMIT;\n");
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    std::filesystem::remove(file);  // half a database would be taken as made next time
    throw;
  }
}

SampleDatabase::~SampleDatabase() {
  sqlite3_close(db_);
}

void SampleDatabase::Open(const std::filesystem::path& file) {
  // The parent directories are made first because sqlite3_open creates the file but not its
  // folders.
  if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path());
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    // The message is read before closing, because sqlite3_open can hand back a handle that must be
    // closed even when it fails.
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw ESampleDataError("sample data " + file.string() + ": " + why);
  }
}

std::int32_t SampleDatabase::Stamp() const {
  Statement statement(db_, "PRAGMA user_version");
  // No row reads as 0, the same as a database made by nothing.
  return statement.Step() ? static_cast<std::int32_t>(statement.Value(0).asInteger()) : 0;
}

void SampleDatabase::Execute(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string why = error != nullptr ? error : "failed";
    sqlite3_free(error);
    throw ESampleDataError("sample data scripts: " + why);
  }
}

std::string SampleDatabase::Message(const std::string& type, const std::string& id,
                                    const std::string& language) const {
  Statement statement(db_, "SELECT text FROM messages WHERE type = ?1 AND id = ?2 AND lang = ?3");
  statement.Bind(1, Variant(type));
  statement.Bind(2, Variant(id));
  statement.Bind(3, Variant(language));
  // Only the first matching row is used; no match answers an empty text.
  return statement.Step() ? statement.Text(0) : "";
}

std::vector<std::pair<std::string, std::string>> SampleDatabase::Settings(
    const std::string& company) const {
  Statement statement(db_, "SELECT name, value FROM settings WHERE company = ?1 ORDER BY name");
  statement.Bind(1, Variant(company));
  std::vector<std::pair<std::string, std::string>> settings;
  while (statement.Step())
    settings.emplace_back(statement.Text(0), statement.Text(1));
  return settings;
}

bool SampleDatabase::Query(const std::string& program, const std::string& query,
                           const Variant& params, std::vector<Variant>& rows) const {
  // The given program name is upper-cased before comparing, so the catalogue matches only program
  // names stored in upper case; the query name must match exactly.
  const std::vector<std::string> sql = Column(
      "SELECT sql FROM named_queries WHERE program = upper(?1) AND query = ?2", {program, query});
  if (sql.empty()) return false;
  Statement statement(db_, sql.front());
  std::vector<Variant> given;
  // An array gives one value per element from low to high bound, a single non-empty value gives
  // one, a clear Variant none; values past the statement's parameters are ignored, and a statement
  // using ?1 and ?2 given one value answers false without running.
  if (params.isArray()) {
    for (int i = VarArrayLowBound(params, 1); i <= VarArrayHighBound(params, 1); ++i)
      given.push_back(params[i]);
  } else if (!VarIsClear(params)) {
    given.push_back(params);
  }
  if (static_cast<int>(given.size()) < statement.Parameters()) return false;
  for (int i = 0; i < statement.Parameters(); ++i)
    statement.Bind(i + 1, given[static_cast<std::size_t>(i)]);
  // rows is cleared only after the query is found and its parameters suffice, so a false answer
  // leaves it as it was.
  rows.clear();
  while (statement.Step()) {
    // Each row is a 0-based Variant array with one element per result column.
    Variant row = VarArrayCreate({0, statement.Columns() - 1});
    for (int column = 0; column < statement.Columns(); ++column)
      row[column] = statement.Value(column);
    rows.push_back(std::move(row));
  }
  return true;
}

void SampleDatabase::SetWebReportSite(const std::string& company, const std::string& site) {
  // The two values fill the table's columns in their order, company then site.
  Statement statement(db_, "INSERT OR REPLACE INTO web_report_config VALUES (?1, ?2)");
  statement.Bind(1, Variant(Utf8ToWide(company)));
  statement.Bind(2, Variant(Utf8ToWide(site)));
  statement.Execute(db_);
}

std::vector<std::string> SampleDatabase::Column(const char* sql,
                                                const std::vector<std::string>& keys) const {
  Statement statement(db_, sql);
  // Keys bind as wide texts, which Bind stores as UTF-8.
  for (std::size_t i = 0; i < keys.size(); ++i)
    statement.Bind(static_cast<int>(i) + 1, Variant(Utf8ToWide(keys[i])));
  std::vector<std::string> column;
  while (statement.Step())
    column.push_back(statement.Text(0));
  return column;
}

}  // namespace ox::host
