/*
 * Drives a plug-in form on behalf of the script. The constructor first writes the client
 * installation and follows the web report site, then creates the plug-in controller, hands it the
 * HostApplication object and installs a window activation hook. Commands find controls by dotted
 * name paths below the form handle and feed them window messages, calling ProcessMessages
 * afterwards so posted work runs before the next command. Windows that wait for an answer are
 * handled by the activation hook: message boxes take answers from boxAnswers, and other windows
 * take the one-shot dialogAnswer_ set just before the action that opens them. Reports are built
 * from the recorded state and the controller's results.
 */
#include "outside/host/HostSession.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "outside/appserver/ServerConfig.h"
#include "outside/host/ServerJobs.h"
#include "outside/host/VariantJson.h"
#include "platform/CodePage.h"
#include "platform/ListViewMessages.h"
#include "platform/Machine.h"
#include "platform/Registry.h"
#include "platform/ToolBarMessages.h"
#include "platform/WinPath.h"

namespace ox::host {

namespace {

// The key under HKEY_LOCAL_MACHINE whose ClientPath and ServerPath values name the client's
// folders.
constexpr std::string_view kClientKey = "Software\\QMX\\Corvane";
// The scheme pane's tool buttons, in the bar's order.
constexpr int kSaveSchemeButton = 0, kOpenSchemeButton = 1, kDeleteSchemeButton = 2;

// Turns UTF-8 into the narrow text the plug-in's parameters and edit texts use, by way of wide
// text and Variant's conversion.
std::string Narrow(const std::string& utf8) {
  return Variant(Utf8ToWide(utf8)).asString();
}

// The window's text read back as UTF-8, so it can be compared with script words.
std::string TextOf(HWND window) {
  return WideToUtf8(Variant(GetWindowText(window)).asWide());
}

// Virtual keys by name; a single letter or digit is its own key.
WPARAM VirtualKey(const std::string& name) {
  // Names are matched after upper-casing, so "enter", "Enter" and "ENTER" all give VK_RETURN; a
  // single letter or digit is its own upper-case character code, so "a" gives 'A'.
  static const std::map<std::string, WPARAM> keys = {
      {"F1", VK_F1},          {"F2", VK_F2},         {"F3", VK_F3},         {"F4", VK_F4},
      {"F5", VK_F5},          {"F10", VK_F10},       {"F12", VK_F12},       {"ENTER", VK_RETURN},
      {"ESCAPE", VK_ESCAPE},  {"ESC", VK_ESCAPE},    {"TAB", VK_TAB},       {"SPACE", VK_SPACE},
      {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT}, {"HOME", VK_HOME},
      {"END", VK_END},        {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},
      {"RIGHT", VK_RIGHT},    {"PAGEUP", VK_PRIOR},  {"PAGEDOWN", VK_NEXT}};
  std::string upper;
  for (char c : name)
    upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (const auto found = keys.find(upper); found != keys.end()) return found->second;
  if (upper.size() == 1 &&
      ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9')))
    return static_cast<WPARAM>(upper[0]);
  throw EDriveError("unknown key \"" + name + "\"");
}

// A native folder as the registry file writes it: the Windows path with a closing "\",
// each backslash doubled.
std::string RegistryFolderText(const std::filesystem::path& folder) {
  // Each backslash is doubled as registry-file strings need; a folder that FromNativePath renders
  // as C:\x\client becomes C:\\x\\client\\.
  std::string escaped;
  for (char c : IncludeTrailingBackslash(FromNativePath(folder)))
    escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

}  // namespace

// Members start in declaration order: data_ reads options_, and application_ is built on data_.
// The controller is created only after InstallClient and FollowReportSite have run.
HostSession::HostSession(HostOptions options)
    : options_(std::move(options)),
      data_(options_.data / "sample-erp.db", options_.scripts),
      application_(
          std::make_shared<HostApplication>(data_, options_.language, ServerConfigOf(options_))),
      plugin_(options_.plugin) {
  InstallClient();
  FollowReportSite();
  controller_ = plugin_.NewController();
  // The plug-in reaches every host object through this application object.
  controller_->ApplicationObject = Variant(DispatchPtr(application_));
  // Events go to the static Note, with this session as its data pointer.
  controller_->OnEvent = {&HostSession::Note, this};
  // The previous hook is kept so that the destructor can put it back.
  previousHook_ = SetActivationHook([this](HWND window) { Activated(window); });
}

HostSession::~HostSession() {
  // The controller goes first, while this session's hook is still installed, so windows activated
  // during teardown are still answered here.
  delete controller_;
  ProcessMessages();  // releases the form posted while deleting
  SetActivationHook(std::move(previousHook_));
}

// A window that waits for an answer: a message box, else a modal form of the plug-in.
void HostSession::Activated(HWND window) {
  // A window of class TMessageForm is treated as a message box. Any other window gets the pending
  // dialog answer, which std::exchange takes once, so a second window activated during the same
  // action is not answered.
  if (GetWindowClassName(window) == "TMessageForm") return AnswerBox(window);
  if (const auto answer = std::exchange(dialogAnswer_, nullptr)) answer(window);
}

// A message box the form shows: answered with the next queued answer, else left to its
// default button.
void HostSession::AnswerBox(HWND box) {
  // Each box is recorded with its caption, the text of its "Message" child, and the answer given,
  // or null when none was given.
  nlohmann::json shown = {{"caption", TextOf(box)},
                          {"text", TextOf(FindChildWindow(box, "Message"))}};
  if (boxAnswers.empty()) {
    // Without a queued answer the box is left alone; only when answers are required is this
    // reported, later, through TakeUnansweredBox.
    if (boxAnswerRequired) unanswered_ = shown["text"];
    shown["answer"] = nullptr;
  } else {
    const std::string answer = boxAnswers.front();
    boxAnswers.pop_front();
    // An answer is a button's window name; a name with no such button is still consumed and is
    // noted as unanswered together with the reason.
    const HWND button = FindChildWindow(box, answer);
    if (button == nullptr) {
      unanswered_ = shown["text"].get<std::string>() + " (it has no button \"" + answer + "\")";
    } else {
      // BM_CLICK presses the button the way a mouse click would.
      SendMessage(button, BM_CLICK, 0, 0);
    }
    shown["answer"] = answer;
  }
  boxes_.push_back(std::move(shown));
}

std::optional<std::string> HostSession::TakeUnansweredBox() {
  // Clears the note, so each unanswered box is reported once.
  return std::exchange(unanswered_, std::nullopt);
}

void HostSession::Note(void* data, std::int32_t code, TDLLBaseController*) {
  // `data` is the session pointer registered in the constructor.
  static_cast<HostSession*>(data)->events_.push_back(code);
}

// The client's installation: its registry key names the folder of CorvaneC.ini, whose
// server information points at the in-process server ("127.0.0.1") or the daemon, and
// the folder of CorvaneS.ini, whose library folder is where the report's server module
// was built (beside this program), so the form's direct query, design and web report
// run it.
void HostSession::InstallClient() const {
  // Only values missing from the registry are added, so an existing installation keeps its own
  // folders.
  const std::filesystem::path registry = Machine().registryFile;
  const RegistryData installed = RegistryData::Load();
  std::string values;
  if (!installed.Value(HKEY_LOCAL_MACHINE, kClientKey, "ClientPath"))
    values += "\"ClientPath\"=\"" + RegistryFolderText(options_.data / "client") + "\"\r\n";
  if (!installed.Value(HKEY_LOCAL_MACHINE, kClientKey, "ServerPath"))
    values += "\"ServerPath\"=\"" + RegistryFolderText(options_.data / "server") + "\"\r\n";
  if (!values.empty()) {
    std::filesystem::create_directories(registry.parent_path());
    const bool fresh = !std::filesystem::exists(registry);
    // Appended to the machine's registry file with CRLF line ends; a new file first gets the
    // REGEDIT4 header.
    std::ofstream out(registry, std::ios::binary | std::ios::app);
    if (fresh) out << "REGEDIT4\r\n";
    out << "\r\n[HKEY_LOCAL_MACHINE\\" << kClientKey << "]\r\n" << values;
  }
  // Loaded again, so the folders come from the registry whether they were just written or were
  // already there.
  const RegistryData now = RegistryData::Load();
  const auto folderOf = [&now](std::string_view name) {
    const auto value = now.Value(HKEY_LOCAL_MACHINE, kClientKey, name);
    const std::filesystem::path folder = ToNativePath(value ? value->text : "");
    std::filesystem::create_directories(folder);
    return folder;
  };
  std::string info = "[Server Information]\r\n";
  // With no server option the client points at this machine. Otherwise the option is split at its
  // last colon into host and port, so "srv:8080" gives ComputerName=srv and ServerPort=8080.
  if (options_.server.empty()) {
    info += "ComputerName=127.0.0.1\r\n";
  } else {
    const std::size_t colon = options_.server.rfind(':');
    info += "ComputerName=" + options_.server.substr(0, colon) +
            "\r\nServerPort=" + options_.server.substr(colon + 1) + "\r\n";
  }
  // The client file is rewritten for every session; the server file is written only when it is
  // missing.
  std::ofstream(folderOf("ClientPath") / "CorvaneC.ini", std::ios::binary) << info;
  const std::filesystem::path serverIni = folderOf("ServerPath") / "CorvaneS.ini";
  if (!std::filesystem::exists(serverIni))
    std::ofstream(serverIni, std::ios::binary)
        << "[WorkDLLPath]\r\nModules=" << FromNativePath(RunningProgramFile().parent_path())
        << "\r\n";
}

int HostSession::Open(const std::vector<std::string>& params) {
  Variant hostParams;
  // Without parameters the form gets [user, company, database, 0, ""] from the options.
  if (params.empty()) {
    hostParams = VarArrayOf(
        {Narrow(options_.user), Narrow(options_.company), Narrow(options_.database), 0, ""});
  } else {
    hostParams = VarArrayCreate({0, static_cast<int>(params.size()) - 1});
    // The item at index 3 is passed as a number: "0" is prefixed, so an empty word gives 0 and "7"
    // gives 7. All other items are passed as narrow text.
    for (std::size_t i = 0; i < params.size(); ++i)
      hostParams[static_cast<int>(i)] =
          i == 3 ? Variant(std::stoi("0" + params[i])) : Variant(Narrow(params[i]));
  }
  const int result = controller_->CreateForm(hostParams);
  ProcessMessages();
  return result;
}

void HostSession::SetVisible(bool visible) {
  // The controller takes -1 for shown and 0 for hidden.
  controller_->SetVisible(visible ? -1 : 0);
  ProcessMessages();
}

bool HostSession::Visible() const {
  return controller_->GetVisible() != 0;
}

HWND HostSession::Form() const {
  const auto form = reinterpret_cast<HWND>(controller_->GetHandle());
  // Every control lookup starts here, so every control command fails with this error while no form
  // is open.
  if (form == nullptr) throw EDriveError("no form is open");
  return form;
}

// A dotted name walks down one level per part, searching each part below the window found for the
// part before it; "Panel1.edName" finds edName beneath Panel1. A missing part fails with the whole
// name.
HWND HostSession::Control(const std::string& name) const {
  HWND window = Form();
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t dot = name.find('.', start);
    const std::string part = name.substr(start, dot == std::string::npos ? dot : dot - start);
    window = FindChildWindow(window, part);
    if (window == nullptr) throw EDriveError("unknown control \"" + name + "\"");
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return window;
}

void HostSession::Focus(const std::string& name) {
  SetFocusWindow(Control(name));
  ProcessMessages();
}

void HostSession::TypeText(HWND control, const std::string& utf8) {
  // Focus comes first, as it would for a person typing, and then the text is set as narrow text.
  SetFocusWindow(control);
  SetWindowText(control, Narrow(utf8));
  ProcessMessages();
}

void HostSession::SetText(const std::string& name, const std::string& utf8) {
  TypeText(Control(name), utf8);
}

void HostSession::ClickWindow(HWND control, int x, int y) {
  // A left button down and up at (x, y) in the control's client coordinates.
  SendMessage(control, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
  SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  ProcessMessages();
}

void HostSession::Click(const std::string& name) {
  ClickWindow(Control(name));
}

// Walks the list with arrow keys, first up and then down, until the shown text equals the item.
// Items A, B, C showing B, asked for C: UP shows A, and a second UP still shows A, ending that
// direction; DOWN then shows B and then C, which matches.
void HostSession::Select(const std::string& name, const std::string& utf8) {
  const HWND control = Control(name);
  SetFocusWindow(control);
  for (const WPARAM key : {VK_UP, VK_DOWN}) {
    for (std::string last;;) {
      const std::string text = TextOf(control);
      if (text == utf8) return ProcessMessages(), void();
      if (text == last && !last.empty()) break;  // the end of the list in this direction
      last = text;
      SendMessage(control, WM_KEYDOWN, key, 0);
      SendMessage(control, WM_KEYUP, key, 0);
    }
  }
  ProcessMessages();
  throw EDriveError("\"" + name + "\" has no item \"" + utf8 + "\"");
}

void HostSession::Check(const std::string& name, bool checked) {
  // BM_GETCHECK answers 1 when checked; only a mismatch clicks, so checking a box that is already
  // checked does nothing.
  if ((SendMessage(Control(name), BM_GETCHECK, 0, 0) == 1) != checked) Click(name);
}

// "Ctrl+Shift+F2" splits at each '+': every part before the last must be a modifier, and the last
// part is the key.
void HostSession::Press(const std::string& keys, const std::string& name) {
  std::vector<WPARAM> held;
  bool alt = false;
  std::size_t start = 0;
  WPARAM key = 0;
  for (;;) {
    const std::size_t plus = keys.find('+', start + 1);
    const std::string part = keys.substr(start, plus == std::string::npos ? plus : plus - start);
    if (plus == std::string::npos) {
      key = VirtualKey(part);
      break;
    }
    const WPARAM modifier = part == "Ctrl" || part == "CTRL" ? VK_CONTROL
                            : part == "Alt" || part == "ALT" ? VK_MENU
                            : part == "Shift" || part == "SHIFT"
                                ? VK_SHIFT
                                : throw EDriveError("unknown key \"" + keys + "\"");
    // Any Alt switches every message of the sequence to the WM_SYSKEY kind, as Alt combinations
    // use.
    alt = alt || modifier == VK_MENU;
    held.push_back(modifier);
    start = plus + 1;
  }
  const HWND target = name.empty() ? GetFocusWindow() : Control(name);
  if (target == nullptr) throw EDriveError("no control has the focus");
  if (!name.empty()) SetFocusWindow(target);
  const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = alt ? WM_SYSKEYUP : WM_KEYUP;
  // Modifiers go down in order, then the key goes down and up, then the modifiers go up in
  // reverse: Ctrl+Shift+F2 sends Ctrl, Shift and F2 down, then F2, Shift and Ctrl up.
  for (WPARAM modifier : held)
    SendMessage(target, down, modifier, 0);
  SendMessage(target, down, key, 0);
  SendMessage(target, up, key, 0);
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    SendMessage(target, up, *it, 0);
  ProcessMessages();
}

std::vector<std::string> HostSession::SchemeNames() const {
  const HWND list = Control("lstCondition");
  std::vector<std::string> names;
  const auto count = static_cast<WPARAM>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
  for (WPARAM i = 0; i < count; ++i) {
    std::string text(64, '\0');
    // LVM_GETITEMTEXT answers the length it copied; a result that fills the buffer may be cut, so
    // the buffer doubles and the item is read again. With 64 bytes, a length of 63 forces a retry
    // with 128.
    for (;;) {
      LVITEM item{0, text.data(), static_cast<int>(text.size())};
      const auto length = static_cast<std::size_t>(
          SendMessage(list, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item)));
      if (length + 1 < text.size()) {
        text.resize(length);
        break;
      }
      text.assign(text.size() * 2, '\0');
    }
    // The narrow item text is converted through Variant to UTF-8.
    names.push_back(WideToUtf8(Variant(text).asWide()));
  }
  return names;
}

void HostSession::PickScheme(const std::string& name) {
  const std::vector<std::string> names = SchemeNames();
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) throw EDriveError("no condition scheme \"" + name + "\"");
  // Home selects the first item, and each Down moves one position; the third name takes Home and
  // two Downs.
  Press("Home", "lstCondition");
  for (auto i = found - names.begin(); i > 0; --i)
    Press("Down", "lstCondition");
}

void HostSession::ClickSchemeButton(int index) {
  const HWND bar = Control("ToolBar1");
  RECT place;
  // A zero answer means the bar has no button at that index; otherwise the click lands at the
  // button's centre.
  if (SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(&place)) == 0)
    throw EDriveError("the scheme pane has no button " + std::to_string(index + 1));
  ClickWindow(bar, (place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

void HostSession::SaveScheme(const std::string& name) {
  bool shown = false;
  // Set before the click because the dialog opens while ClickSchemeButton runs. It is cleared
  // afterwards so that no later window is answered by it, and `shown` is captured by reference,
  // which is only valid during this call.
  dialogAnswer_ = [this, name, &shown](HWND dialog) {
    shown = true;
    const HWND edit = FindChildWindow(dialog, "edConName"), ok = FindChildWindow(dialog, "btnOk");
    if (edit == nullptr || ok == nullptr) return;  // not the save dialog: it is cancelled
    TypeText(edit, name);
    ClickWindow(ok);
  };
  ClickSchemeButton(kSaveSchemeButton);
  dialogAnswer_ = nullptr;
  if (!shown) throw EDriveError("the scheme save dialog did not open");
}

void HostSession::OpenScheme(const std::string& name) {
  PickScheme(name);
  ClickSchemeButton(kOpenSchemeButton);
}

void HostSession::RenameScheme(const std::string& from, const std::string& to) {
  PickScheme(from);
  // F2 opens the caption editor on the selected item; the new name is sent as narrow WM_CHAR
  // bytes, and Enter ends the edit.
  Press("F2", "lstCondition");
  // The caption editor takes the list's keys: the new name replaces the selected old one.
  const HWND list = Control("lstCondition");
  for (const char c : Narrow(to))
    SendMessage(list, WM_CHAR, static_cast<unsigned char>(c), 0);
  Press("Enter", "lstCondition");
}

void HostSession::DeleteScheme(const std::string& name) {
  PickScheme(name);
  // "Yes" goes ahead of any answers the script queued, so the delete's confirmation box takes it.
  // An unchanged queue size shows that no box consumed it, and it is removed so that it cannot
  // answer a later box.
  boxAnswers.push_front("Yes");
  const std::size_t queued = boxAnswers.size();
  ClickSchemeButton(kDeleteSchemeButton);
  if (boxAnswers.size() == queued) {  // no confirmation came: the answer is no one's
    boxAnswers.pop_front();
    throw EDriveError("deleting \"" + name + "\" asked no confirmation");
  }
}

// Without values the run value is [mode]; otherwise it is [mode, [true, [names, data]]], where
// each name is ["", name]. Mode 2 with a=1 gives [2, [true, [[["", "a"]], ["1"]]]].
Variant HostSession::RunValue(
    int mode, const std::vector<std::pair<std::string, std::string>>& values) const {
  if (values.empty()) return VarArrayOf({mode});
  const int high = static_cast<int>(values.size()) - 1;
  Variant names = VarArrayCreate({0, high}), data = VarArrayCreate({0, high});
  for (int i = 0; i <= high; ++i) {
    names[i] = VarArrayOf({"", Narrow(values[static_cast<std::size_t>(i)].first)});
    data[i] = Narrow(values[static_cast<std::size_t>(i)].second);
  }
  return VarArrayOf({mode, VarArrayOf({true, VarArrayOf({names, data})})});
}

int HostSession::Execute(int mode, const std::vector<std::pair<std::string, std::string>>& values) {
  const int result = controller_->Execute(RunValue(mode, values));
  ProcessMessages();
  return result;
}

int HostSession::Notify(int kind, int mode,
                        const std::vector<std::pair<std::string, std::string>>& values) {
  const int result = controller_->Notify(kind, RunValue(mode, values));
  ProcessMessages();
  return result;
}

void HostSession::Close() {
  // Pumping messages after FreeForm lets the release posted by the form run before the next
  // command.
  controller_->FreeForm();
  ProcessMessages();
}

nlohmann::json HostSession::Result() const {
  // The result value is converted by VariantToJson; formFreed tells whether the form was already
  // released.
  return {{"resultCode", controller_->ResultCode},
          {"resultValue", VariantToJson(controller_->ResultValue)},
          {"formFreed", controller_->IsFormFreed()}};
}

nlohmann::json HostSession::Messages() const {
  nlohmann::json asked = nlohmann::json::array();
  for (const AskedMessage& message : application_->asked)
    asked.push_back({{"type", message.type}, {"id", message.id}, {"text", message.text}});
  // "shown" holds the boxes this session saw; "asked" holds the messages the form requested from
  // the application.
  return {{"shown", boxes_}, {"asked", std::move(asked)}};
}

// Visits every descendant of the form depth-first with an explicit stack; each named window is
// keyed by its name, so a later duplicate name overwrites an earlier one.
nlohmann::json HostSession::Controls() const {
  nlohmann::json controls = nlohmann::json::object();
  std::vector<HWND> pending{Form()};
  while (!pending.empty()) {
    const HWND window = pending.back();
    pending.pop_back();
    for (HWND child : GetChildWindows(window)) {
      pending.push_back(child);
      const std::string name = GetWindowName(child);
      if (!name.empty()) controls[name] = WideToUtf8(Variant(GetWindowText(child)).asWide());
    }
  }
  return controls;
}

nlohmann::json HostSession::StoredJob() const {
  const std::string number = VarToStr(controller_->ResultValue);
  // A stored job exists only after result code 1 with a non-empty result value, which is taken as
  // the job number; without a server configuration the answer is null.
  if (controller_->ResultCode != 1 || number.empty()) return nullptr;
  const std::filesystem::path config = ServerConfigOf(options_);
  return config.empty() ? nlohmann::json() : FindJob(config, number);
}

void HostSession::FollowReportSite() {
  const std::filesystem::path config = ServerConfigOf(options_);
  if (config.empty()) return;
  const appserver::WebOptions web = appserver::ReadServerConfig(config, false).web;
  // A zero web port leaves the web report site as it was.
  if (web.port != 0) data_.SetWebReportSite(options_.company, appserver::SiteAddress(web));
}

}  // namespace ox::host
