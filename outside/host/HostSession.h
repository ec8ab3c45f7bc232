// One run of the reference host: the sample data and the host application object, the
// plug-in loaded by path with its controller, the client's server information, and the
// form driven through the shared window-message layer as a person's input drives it.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "outside/host/HostObjects.h"
#include "outside/host/PluginLibrary.h"
#include "outside/host/SampleDatabase.h"
#include "platform/WinMessages.h"

namespace ox::host {

// A driving step that cannot be done: no form, no such control, a bad key name.
class EDriveError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EDriveError"; }
};

struct HostOptions {
  std::filesystem::path plugin;
  std::filesystem::path data;     // the sample database and the client's installation
  std::filesystem::path scripts;  // the sample data's SQL scripts
  std::string language = "zh-CN";
  // Empty: the in-process server; else a loopback daemon "host:port".
  std::string server;
  // The server's configuration, to read the jobs it stored; empty: the in-process
  // component's own.
  std::filesystem::path serverConfig;
  std::string user = "796", company = "C01", database = "DB01";
};

class HostSession {
 public:
  explicit HostSession(HostOptions options);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // CreateForm with [user, company, database, 0, ""], or the given parameters.
  int Open(const std::vector<std::string>& params = {});
  void SetVisible(bool visible);
  // Whether the form is open and showing.
  bool Visible() const;
  // "name" or "panel.part".
  HWND Control(const std::string& name) const;
  void Focus(const std::string& name);
  void SetText(const std::string& name, const std::string& utf8);
  void Click(const std::string& name);
  // Picks the item of a combo or list box with the arrow keys, as a person does; raises
  // when neither direction reaches it.
  void Select(const std::string& name, const std::string& utf8);
  // Clicks a check box when its state differs.
  void Check(const std::string& name, bool checked);
  // "F2", "Enter", "Ctrl+Tab", "Ctrl+Alt+V" ... on the named control, else the focused one.
  void Press(const std::string& keys, const std::string& name = {});
  // The condition-scheme pane, driven as a person does: the names in its list; saving
  // the conditions under a name through the save dialog; opening, renaming (in place)
  // and deleting (confirmed with "Yes") a scheme picked in the list. A name the list
  // does not hold is an error.
  std::vector<std::string> SchemeNames() const;
  void SaveScheme(const std::string& name);
  void OpenScheme(const std::string& name);
  void RenameScheme(const std::string& from, const std::string& to);
  void DeleteScheme(const std::string& name);
  // [mode, [true, [names, values]]].
  int Execute(int mode, const std::vector<std::pair<std::string, std::string>>& values);
  int Notify(int kind, int mode, const std::vector<std::pair<std::string, std::string>>& values);
  void Close();

  // Answers for the next message boxes, by button name ("OK", "Cancel", "Yes", ...).
  std::deque<std::string> boxAnswers;
  // When set, a box without a queued answer is an error (TakeUnansweredBox); otherwise it
  // gets its default answer.
  bool boxAnswerRequired = false;
  // The text of the last box that found no answer, once.
  std::optional<std::string> TakeUnansweredBox();

  HostApplication& application() { return *application_; }
  const std::vector<int>& events() const { return events_; }
  nlohmann::json Result() const;
  // The boxes shown (caption, text, answer) and the message texts the form asked for.
  nlohmann::json Messages() const;
  nlohmann::json Boxes() const { return boxes_; }
  nlohmann::json Controls() const;
  // The job the server stored under the last reply; null when there is none.
  nlohmann::json StoredJob() const;

 private:
  static void Note(void* data, std::int32_t code, TDLLBaseController* sender);
  void InstallClient() const;
  void Activated(HWND window);
  void AnswerBox(HWND box);
  void TypeText(HWND control, const std::string& utf8);
  void ClickWindow(HWND control, int x = 2, int y = 2);
  // Picks the scheme in the list with the keys; raises when the list has no such name.
  void PickScheme(const std::string& name);
  void ClickSchemeButton(int index);
  HWND Form() const;
  // Points the site query at the server's report site when its configuration has one.
  void FollowReportSite();
  Variant RunValue(int mode, const std::vector<std::pair<std::string, std::string>>& values) const;

  HostOptions options_;
  SampleDatabase data_;
  std::shared_ptr<HostApplication> application_;
  PluginLibrary plugin_;
  TDLLBaseController* controller_ = nullptr;
  std::vector<int> events_;
  nlohmann::json boxes_ = nlohmann::json::array();
  std::optional<std::string> unanswered_;
  // What to do with the next modal form the plug-in shows; none: it is cancelled.
  std::function<void(HWND)> dialogAnswer_;
  ActivationHook previousHook_;
};

}  // namespace ox::host
