// The host application object and the objects it hands out (system settings, data
// check, lookup window), answered from the sample ERP database. They record what the
// plug-in asked, for the host's reports.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/host/SampleDatabase.h"
#include "platform/OleAuto.h"

namespace ox::host {

// A message the form asked for: its type, number and the text it was given.
struct AskedMessage {
  std::string type, id, text;
};

// Com_Counter: the company's settings and the simple queries.
class SystemSettings : public AutoObject {
 public:
  explicit SystemSettings(const SampleDatabase& data);
};

// Com_Validator: QueryData answers every row, CheckValue the first row's columns.
// Whether a condition scheme exists ("GENES" "01") is asked of the application server's
// scheme store through its configuration `serverConfig`; without one no scheme exists.
class DataCheck : public AutoObject {
 public:
  DataCheck(const SampleDatabase& data, std::filesystem::path serverConfig);
  std::vector<std::string> calls;  // "prog;query"
};

// Com_F2Window: the lookup window. A person's choices are queued by the driver: the
// rows (1-based positions in the lookup's list) for the next F2GetData, the phrase for
// the next GetPhrase, the date for the next ShowInputDay. Nothing queued: the person
// picks the rows when the host shows a real window, else the window is closed without
// a choice.
class LookupWindow : public AutoObject {
 public:
  // The rows of a lookup as texts, one per column.
  using Rows = std::vector<std::vector<std::string>>;
  // Shows the rows to a person (title: the lookup's query name); the 1-based positions
  // picked, none when closed without a choice.
  using Chooser =
      std::function<std::vector<int>(const std::string& title, const Rows& rows, bool multi)>;

  explicit LookupWindow(const SampleDatabase& data);
  std::deque<std::vector<int>> choices;
  Chooser person;
  std::deque<std::string> phrases, days;
  std::vector<std::string> requests;  // "prog;query;param|...;single" or ";multi"
};

class HostApplication : public AutoObject {
 public:
  HostApplication(const SampleDatabase& data, std::string language,
                  std::filesystem::path serverConfig);
  std::vector<AskedMessage> asked;
  std::vector<std::string> helpTopics;  // "prefix;topic"
  std::shared_ptr<SystemSettings> settings;
  std::shared_ptr<DataCheck> check;
  std::shared_ptr<LookupWindow> lookup;
};

}  // namespace ox::host
