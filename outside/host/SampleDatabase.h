// The sample ERP database the reference host answers from: a SQLite file made from the
// SQL scripts beside the program (sample/*.sql, in name order) the first time it is
// opened. Texts are kept in UTF-8 and answered as wide texts, which the plug-in takes
// into its own code page.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Variant.h"

struct sqlite3;

namespace ox::host {

class ESampleDataError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "ESampleDataError"; }
};

class SampleDatabase {
 public:
  // Opens `file`, making it from the scripts in `scripts` when it does not exist or was
  // made from other scripts.
  SampleDatabase(const std::filesystem::path& file, const std::filesystem::path& scripts);
  ~SampleDatabase();
  SampleDatabase(const SampleDatabase&) = delete;
  SampleDatabase& operator=(const SampleDatabase&) = delete;

  // The text of message (type, id) in `language` ("zh-CN", "zh-TW", "en"); empty when
  // there is none.
  std::string Message(const std::string& type, const std::string& id,
                      const std::string& language) const;
  // The company's settings, name and value.
  std::vector<std::pair<std::string, std::string>> Settings(const std::string& company) const;
  // The rows of the named query (program, query) with `params` bound in order; each row
  // an array of its columns. False when the catalogue has no such query or it needs
  // more parameters than given.
  bool Query(const std::string& program, const std::string& query, const Variant& params,
             std::vector<Variant>& rows) const;
  // The base address of the company's web report site, the answer of the site query.
  void SetWebReportSite(const std::string& company, const std::string& site);
  // The first column of a fixed statement's rows, `keys` bound as ?1, ?2 ...
  std::vector<std::string> Column(const char* sql, const std::vector<std::string>& keys) const;

 private:
  void Open(const std::filesystem::path& file);
  // The user version the scripts' stamp is kept in; 0 for a database made otherwise.
  std::int32_t Stamp() const;
  void Execute(const std::string& sql);
  sqlite3* db_ = nullptr;
};

}  // namespace ox::host
