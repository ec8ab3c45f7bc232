/*
 * Implements the report option form: it registers the form's components and handlers, lays out the
 * system page, adds header entries 13 and 14 and three condition entries to the job, and keeps the
 * footnote and sign-off blocks filled from server lookups. Those blocks are filled from the
 * program's defaults at InitForm, by an F2 lookup, or by a check when a code edit loses the focus;
 * EnteredID tells the exit handlers whether the code changed. Direct query and design share one
 * order: BuildJobParams, then AskRequestNumber widens JobParams and asks the server for a number,
 * JobParams is narrowed back, and RunReportModule runs the server module in this process. Design
 * then has the queue manager open the report under the running window.
 */
#include "framework/BaseRpt.h"

#include <string_view>

#include "controls/BtChkBox.h"
#include "framework/RunningWinCF.h"
#include "lib/LibStrs.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Machine.h"
#include "platform/OleAuto.h"
#include "platform/ScopeGuard.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"
#include "ui/SpeedButton.h"

namespace ox {

namespace form_resources {
// Given to the class builder below as the form's resource.
extern const std::string_view BaseRpt;  // BaseRpt.dfm
}  // namespace form_resources

namespace {

// The element of a row, as text; "" past its end.
std::string Column(const Variant& row, int index) {
  // Both bounds are tested, so rows of any low bound work, and a non-array or a short row gives ""
  // instead of raising. For a row bounded 0..5, Column(row, 9) is "".
  if (!row.isArray() || index < VarArrayLowBound(row, 1) || index > VarArrayHighBound(row, 1))
    return {};
  return VarToStr(row[index]);
}

// A query can succeed and still leave the row empty or null, so callers test both.
bool Filled(const Variant& value) {
  return !value.isEmpty() && !value.isNull();
}

// The code page the server keeps jobs in.
constexpr int kJobCodePage = 936;

// The computer name as read into a buffer of 16 bytes: a name that does not fit, or
// none, is "Unknown".
std::string ComputerName() {
  // A name of 15 characters is kept; one of 16 or more becomes "Unknown", as it would not fit the
  // 16 bytes with its terminator.
  constexpr std::size_t kBufferSize = 16;
  const std::string& name = Machine().computerName;
  return name.empty() || name.size() >= kBufferSize ? "Unknown" : name;
}

// A report's number: the request's first 8 characters, then the report's own "0001".
std::string ReportID(const std::string& requestNo) {
  // "AB12CD34XYZ" gives "AB12CD340001"; a shorter number is kept whole, so "" gives "0001".
  return requestNo.substr(0, 8) + "0001";
}

// The comparison ignores case, so "error" counts as a refusal too.
bool Refused(const std::string& requestNo) {
  return UpperAscii(requestNo) == "ERROR";
}

}  // namespace

const ClassInfo& TfrmBaseRpt::StaticClassInfo() {
  using F = TfrmBaseRpt;
  // Built once, on the first call, and chained to TfrmBaseOpt's class info. Each component entry
  // binds the named member, and each handler is published under the name given.
  static const ClassInfo info = ClassBuilder<F>("TfrmBaseRpt", &TfrmBaseOpt::StaticClassInfo())
                                    .resource(form_resources::BaseRpt)
                                    .component("chkView", &F::FchkView)
                                    .component("chkHTML", &F::FchkHTML)
                                    .component("chkDirectPrint", &F::FchkDirectPrint)
                                    .component("grpGenType", &F::FgrpGenType)
                                    .component("lblDateType", &F::FlblDateType)
                                    .component("cboDateType", &F::FcboDateType)
                                    .component("grpNote", &F::FgrpNote)
                                    .component("edNoteID", &F::FedNoteID)
                                    .component("edNote1", &F::FedNote1)
                                    .component("edNote2", &F::FedNote2)
                                    .component("edNote3", &F::FedNote3)
                                    .component("btnNote", &F::FbtnNote)
                                    .component("chkNoteEPPrint", &F::FchkNoteEPPrint)
                                    .component("grpSignIn", &F::FgrpSignIn)
                                    .component("edSignInID", &F::FedSignInID)
                                    .component("edSignIn1", &F::FedSignIn1)
                                    .component("edSignIn2", &F::FedSignIn2)
                                    .component("edSignIn3", &F::FedSignIn3)
                                    .component("btnSignIn", &F::FbtnSignIn)
                                    .component("chkSignInEPPrint", &F::FchkSignInEPPrint)
                                    .component("btnQuery", &F::FbtnQuery)
                                    .component("btnDesign", &F::FbtnDesign)
                                    .component("btnWebDesign", &F::FbtnWebDesign)
                                    .handler<&F::FormCreate>("FormCreate")
                                    .handler<&F::FormShow>("FormShow")
                                    .handler<&F::chkViewClick>("chkViewClick")
                                    .handler<&F::edNoteIDEnter>("edNoteIDEnter")
                                    .handler<&F::edNoteIDExit>("edNoteIDExit")
                                    .handler<&F::edSignInIDExit>("edSignInIDExit")
                                    .handler<&F::btnPeriodClick>("btnPeriodClick")
                                    .handler<&F::btnQueryClick>("btnQueryClick")
                                    .handler<&F::btnDesignClick>("btnDesignClick")
                                    .handler<&F::btnWebDesignClick>("btnWebDesignClick")
                                    .build();
  return info;
}

TfrmBaseRpt::TfrmBaseRpt(TComponent* owner) : TfrmBaseOpt(owner) {}

TfrmBaseRpt::~TfrmBaseRpt() = default;

TfrmBaseRpt::PrintBlock TfrmBaseRpt::NoteBlock() const {
  // Built fresh on each call from the component references, so a block never outlives the form's
  // components.
  return {FedNoteID.get(), {FedNote1.get(), FedNote2.get(), FedNote3.get()}, FbtnNote.get()};
}

TfrmBaseRpt::PrintBlock TfrmBaseRpt::SignInBlock() const {
  return {
      FedSignInID.get(), {FedSignIn1.get(), FedSignIn2.get(), FedSignIn3.get()}, FbtnSignIn.get()};
}

// ---- creation and initialisation ---------------------------------------------------------

void TfrmBaseRpt::FormCreate(TObject* sender) {
  TfrmBaseOpt::FormCreate(sender);
  EnteredID.clear();
  const TSpeedButton* period = btnPeriod();
  TButton* web = btnWebDesign();
  // The web design button sits 15 pixels right of the period button: a period button at left 100,
  // width 25, puts it at 140.
  web->SetLeft(period->Left() + period->Width() + 15);
}

void TfrmBaseRpt::InitProgram() {
  TfrmBaseOpt::InitProgram();
  // 14 matches the highest header index GetJobHeader writes.
  HeaderCount = 14;
  BaseEntryCount = 4;
  AddEntries(0);  // the job kind stays the inherited "R", a report
  OutputOptions = kGenerateReport;
  // Date format n selects item n - 1, and GetParamValues sends ItemIndex() + 1 back, so format 1
  // is item 0 and is sent as 1.
  cboDateType()->SetItemIndex(GetDateFormat() - 1);
  for (const PrintBlock& block : {NoteBlock(), SignInBlock()})
    for (TEdit* line : block.lines)
      line->SetMaxLength(255);
  SetWidth(Width() + 80);
}

bool TfrmBaseRpt::InitForm(const Variant& params) {
  // The defaults and the calendar setting load only when the base succeeded. An exception from
  // them is recorded and makes the result false, but the buttons are set in every case.
  bool ok = TfrmBaseOpt::InitForm(params);
  if (ok) {
    try {
      LoadPrintDefaults();
      std::string calendar;
      GetSystemSetting("SYS026", calendar);
      if (calendar == "2") {  // no ROC-year formats
        // Item 4 goes first, so index 3 still names the original item 3; in the other order the
        // second delete would remove the former item 5.
        cboDateType()->Items()->Delete(4);
        cboDateType()->Items()->Delete(3);
      }
    } catch (const std::exception& error) {
      AddMessageText(error.what());
      ok = false;
    }
  }
  EnableLocalButtons();
  ApplyQueryRefusal();
  return ok;
}

void TfrmBaseRpt::EnableLocalButtons() {
  // Query and design run the report's server module here: only beside a local server.
  btnQuery()->SetEnabled(LocalServer);
  btnDesign()->SetEnabled(LocalServer);
}

void TfrmBaseRpt::ApplyQueryRefusal() {
  // This only ever disables the query button, so it must follow whatever enables it. A failed or
  // empty query, or a column 3 other than "Y", leaves the button as it was.
  Variant row;
  if (ServerQuery("ADMMB", "11", false, row, VarArrayOf({ProgramCode})) && Filled(row) &&
      Column(row, 3) == "Y")
    btnQuery()->SetEnabled(false);
}

void TfrmBaseRpt::FormShow(TObject* sender) {
  TfrmBaseOpt::FormShow(sender);
  btnNote()->SetF2Control(edNoteID());
  btnSignIn()->SetF2Control(edSignInID());
  std::string web;
  GetSystemSetting("SYS181", web);
  // The button is hidden only for exactly "N"; an empty or other setting shows it.
  btnWebDesign()->SetVisible(web != "N");
}

void TfrmBaseRpt::InitSystemPage() {
  TfrmBaseOpt::InitSystemPage();
  // The size only grows: a form of 600 by 400 becomes 600 by 460.
  if (Width() < 585) SetWidth(585);
  if (Height() < 460) SetHeight(460);
  // Moves a control and keeps its size. A tabOrder of -1, or a control without a window, leaves
  // the tab order alone.
  const auto place = [](TControl& control, int left, int top, int tabOrder) {
    control.SetBounds(left, top, control.Width(), control.Height());
    if (auto* windowed = dynamic_cast<TWinControl*>(&control); windowed && tabOrder >= 0)
      windowed->SetTabOrder(tabOrder);
  };
  // lblToday may be absent, so it is placed only when present; the controls after it are used
  // without a check.
  if (TDBLabel* today = lblToday()) place(*today, 8, 9, -1);
  TMaskEdit* printDate = edPrintDate();
  place(*printDate, 70, 5, 0);
  printDate->SetWidth(75);
  place(*FlblDateType.get(), 224, 9, -1);
  place(*cboDateType(), 280, 5, 1);
  TGroupBox* genTime = grpGenTime();
  place(*genTime, genTime->Left(), 31, 2);
  genTime->SetWidth(225);
  FgrpGenType->SetBounds(242, 31, 146, 62);
  FgrpGenType->SetTabOrder(3);
  int top = 13;
  // The three boxes stack 15 pixels apart, at tops 13, 28 and 43.
  for (TBitCheckBox* box : {chkView(), chkHTML(), chkDirectPrint()}) {
    place(*box, 8, top, -1);
    top += 15;
  }
  place(*chkNotify(), 241, 120, 4);
  place(*btnNotify(), 350, 116, -1);
  grpNote()->SetBounds(8, 152, 420, 99);
  grpNote()->SetTabOrder(5);
  grpSignIn()->SetBounds(8, 256, 420, 99);
  grpSignIn()->SetTabOrder(6);
}

// ---- the job's entries -------------------------------------------------------------------

bool TfrmBaseRpt::GetJobHeader(Variant& header, int count) {
  if (!TfrmBaseOpt::GetJobHeader(header, count)) return false;
  // The output bits go as an int, e.g. view plus direct print is 5.
  header[13] = static_cast<int>(OutputOptions);
  header[14] = std::string();
  return true;
}

bool TfrmBaseRpt::GetParamDescriptions(Variant& descs, int offset) {
  if (!TfrmBaseOpt::GetParamDescriptions(descs, offset)) return false;
  // Sign-off, footnote and date type, in this order; GetParamValues fills the same three offsets
  // in the same order, so the two must change together.
  descs[offset + 1] = VarArrayOf({grpSignIn()->Caption(), "grpSignIn"});
  descs[offset + 2] = VarArrayOf({grpNote()->Caption(), "grpNote"});
  descs[offset + 3] = VarArrayOf({FlblDateType->Caption(), "cboDateType"});
  return true;
}

Variant TfrmBaseRpt::BlockValue(const PrintBlock& block, const TBitCheckBox& everyPage) const {
  // Six elements: the every-page caption, its checked state, the code, then the three lines.
  return VarArrayOf({everyPage.Caption(), everyPage.Checked(), block.id->Text(),
                     block.lines[0]->Text(), block.lines[1]->Text(), block.lines[2]->Text()});
}

bool TfrmBaseRpt::GetParamValues(Variant& values, int offset) {
  if (!TfrmBaseOpt::GetParamValues(values, offset)) return false;
  values[offset + 1] = BlockValue(SignInBlock(), *FchkSignInEPPrint.get());
  values[offset + 2] = BlockValue(NoteBlock(), *FchkNoteEPPrint.get());
  const TComboBox* dateType = cboDateType();
  values[offset + 3] = VarArrayOf({dateType->ItemIndex() + 1, dateType->Text()});
  return true;
}

// ---- output options ----------------------------------------------------------------------

void TfrmBaseRpt::chkViewClick(TObject*) {
  // The checked boxes are ORed into bits: view and web page give 1 | 2 = 3. When none is checked
  // the message is shown and OutputOptions stays as it was.
  std::uint8_t chosen = 0;
  if (chkView()->Checked()) chosen |= kGenerateReport;
  if (chkHTML()->Checked()) chosen |= kWebPage;
  if (chkDirectPrint()->Checked()) chosen |= kDirectPrint;
  if (chosen != 0) {
    OutputOptions = chosen;
    return;
  }
  // A job produces something: the former choice stands.
  const Variant args[] = {""};
  ShowCodedMessage("I", "000005", {}, args);
}

// ---- footnote and sign-off -----------------------------------------------------------------

void TfrmBaseRpt::LoadPrintDefaults() {
  // Enabling first means a failed or empty query leaves both buttons enabled and, below, both
  // blocks editable.
  btnNote()->SetEnabled(true);
  btnSignIn()->SetEnabled(true);
  Variant row;
  if (ServerQuery("CMSMT", "01", false, row, VarArrayOf({ProgramCode})) && Filled(row)) {
    // With no converter the row is used as the server sent it.
    if (const TCodeConverter* converter = OxConverter()) row = converter->ConvertDataString(row);
    const struct {
      PrintBlock block;
      int first;  // the block's columns: code, switch, -, line 1, line 2, line 3
    } blocks[] = {{NoteBlock(), 0}, {SignInBlock(), 6}};
    for (const auto& [block, first] : blocks) {
      block.id->SetText(Column(row, first));
      for (int i = 0; i < 3; ++i)
        block.lines[i]->SetText(Column(row, first + 3 + i));
      block.button->SetEnabled(Column(row, first + 1) == "Y");
    }
  }
  // Without its lookup a block shows the program's texts only.
  for (const PrintBlock& block : {NoteBlock(), SignInBlock()}) {
    // A block whose button is disabled becomes read-only in all four edits.
    const bool fixed = !block.button->Enabled();
    block.id->SetReadOnly(fixed);
    for (TEdit* line : block.lines)
      line->SetReadOnly(fixed);
  }
}

void TfrmBaseRpt::F2KeyPressed(std::uint16_t key, TWinControl* control) {
  // F2 on either code edit runs that block's lookup with its kind; any other control, or none,
  // goes to the base.
  if (control != nullptr && control == edNoteID()) {
    LookupBlock(NoteBlock(), "1");
  } else if (control != nullptr && control == edSignInID()) {
    LookupBlock(SignInBlock(), "2");
  } else {
    TfrmBaseOpt::F2KeyPressed(key, control);
  }
}

void TfrmBaseRpt::LookupBlock(const PrintBlock& block, const char* kind) {
  Variant data;
  // Only the first row of the result is used. The code is in column 0 and the lines in columns 2
  // to 4, unlike ValidateBlock's row, whose lines are in columns 1 to 3.
  LookupData("CMSMS", "01", VarArrayOf({kind}), "", false, data);
  if (!Filled(data) || !data.isArray() || VarArrayHighBound(data, 1) < VarArrayLowBound(data, 1))
    return;
  const Variant& row = data[VarArrayLowBound(data, 1)];
  block.id->SetText(Column(row, 0));
  EnteredID = block.id->Text();  // chosen from the list: known, no check on leaving
  for (int i = 0; i < 3; ++i)
    block.lines[i]->SetText(Column(row, 2 + i));
}

void TfrmBaseRpt::edNoteIDEnter(TObject* sender) {
  // The sender's text is read, so this records whichever edit raised the event.
  if (const auto* edit = dynamic_cast<const TEdit*>(sender)) EnteredID = edit->Text();
}

void TfrmBaseRpt::edNoteIDExit(TObject*) {
  TEdit* edit = edNoteID();
  // The check runs only when the text differs from the one recorded on entry or by the last
  // lookup. A rejected code returns the focus to the edit.
  if (edit->Text() != EnteredID && !ValidateNoteID(edit->Text(), true)) edit->SetFocus();
}

void TfrmBaseRpt::edSignInIDExit(TObject*) {
  TEdit* edit = edSignInID();
  if (edit->Text() != EnteredID && !ValidateSignInID(edit->Text(), true)) edit->SetFocus();
}

bool TfrmBaseRpt::ValidateNoteID(const std::string& id, bool warn) {
  return ValidateBlock(NoteBlock(), "1", id, warn, "100235");
}

bool TfrmBaseRpt::ValidateSignInID(const std::string& id, bool warn) {
  return ValidateBlock(SignInBlock(), "2", id, warn, "100236");
}

// The code is taken by value: it is often the text of the edit cleared here.
bool TfrmBaseRpt::ValidateBlock(const PrintBlock& block, const char* kind, std::string id,
                                bool warn, const char* unknownText) {
  // All four edits are cleared first, so an unknown code or a failed query leaves the block empty.
  block.id->SetText("");
  for (TEdit* line : block.lines)
    line->SetText("");
  // An empty code leaves the block cleared and is accepted.
  if (id.empty()) return true;
  Variant row;
  if (ServerQuery("CMSMS", "01", false, row, VarArrayOf({kind, id}))) {
    block.id->SetText(id);
    for (int i = 0; i < 3; ++i)
      block.lines[i]->SetText(Column(row, 1 + i));
    return true;
  }
  // Without warn, an unknown code is accepted silently, but the block stays empty.
  if (!warn) return true;
  std::string what;
  LookupMessage("R", unknownText, what);
  const Variant args[] = {what};
  ShowCodedMessage("W", "000004", {}, args);
  return false;
}

void TfrmBaseRpt::BuildSchemeControlList() {
  TfrmBaseOpt::BuildSchemeControlList();
  for (const TGroupBox* group : {grpNote(), grpSignIn()}) {
    // Only direct children of the two groups are listed, in control order, e.g.
    // "edNoteID.text;chkNoteEPPrint.checked;". Other control types add nothing.
    for (int i = 0; i < group->ControlCount(); ++i) {
      const TControl* control = group->Controls(i);
      if (dynamic_cast<const TCustomEdit*>(control) != nullptr)
        SchemeControls += control->Name() + ".text;";
      else if (dynamic_cast<const TCheckBox*>(control) != nullptr ||
               dynamic_cast<const TBitCheckBox*>(control) != nullptr)
        SchemeControls += control->Name() + ".checked;";
    }
  }
}

// ---- the buttons ---------------------------------------------------------------------------

void TfrmBaseRpt::btnPeriodClick(TObject* sender) {
  TfrmBaseOpt::btnPeriodClick(sender);
  // A periodic job only goes through the queue.
  if (Periodic()) {
    // The buttons are disabled after the base has switched the period mode, so Periodic() already
    // reflects the new state.
    for (TButton* button : {btnQuery(), btnDesign(), btnWebDesign()})
      button->SetEnabled(false);
  } else {
    EnableLocalButtons();
    // Web design is enabled beside any server; the query refusal applied below still overrides the
    // query button.
    btnWebDesign()->SetEnabled(true);
  }
  ApplyQueryRefusal();
}

bool TfrmBaseRpt::HostCommand(int mode) {
  // The base runs first and its answer is returned; the button click and the close follow for
  // every mode.
  const bool answer = TfrmBaseOpt::HostCommand(mode);
  if (mode == 3)
    btnDesign()->Click();
  else if (mode == 4)
    btnQuery()->Click();
  Close();
  return answer;
}

// ---- direct query and report design ---------------------------------------------------------

std::string TfrmBaseRpt::AskRequestNumber() {
  try {
    // JobParams is converted in place; on success the callers convert it back before the module
    // runs.
    JobParams = OxStrToWideString(JobParams, kJobCodePage);
    return VarToStr(OleCall(AppServer, "Request1", {JobParams, ComputerName()}));
  } catch (const std::exception&) {
    return "ERROR";
  }
}

std::string TfrmBaseRpt::UiText(const std::string& text) const {
  const TCodeConverter* converter = OxConverter();
  return converter != nullptr ? VarToStr(converter->ConvertUIString(Variant(text))) : text;
}

void TfrmBaseRpt::ShowFailure(const char* key, const char* defaultText) {
  std::string text;
  GetLangText("TfrmBaseRpt", key, text, true, Gb(defaultText));
  ShowMessageBox(text, mtError, {mbOK});
}

bool TfrmBaseRpt::RunReportModule(const std::string& requestNo, const std::string& extra) {
  try {
    // The report ID comes from the request number, so the empty number of a query without a log
    // gives "0001".
    RunServerModule(requestNo, ProgramCode, ReportID(requestNo), 1, JobParams[2], DbName, JobKind,
                    ServerProgID, UserID, CompanyID, extra);
    return true;
  } catch (const std::exception& error) {
    // Recorded first, so MessageTexts() below includes this reason.
    AddMessageText(error.what());  // the reason the box gives
    std::string reason;
    GetLangText("TfrmBaseRpt", "sFailedReason", reason, false, Gb("产生报表失败! 原因: "));
    ShowMessageBox(UiText(reason + "\r" + MessageTexts()), mtError, {mbOK});
    return false;
  }
}

void TfrmBaseRpt::btnQueryClick(TObject*) {
  TButton* button = btnQuery();
  button->SetEnabled(false);
  // The button stays disabled while the job runs, which blocks a second click; the guard
  // re-enables it on every exit, including the early returns and exceptions.
  const ScopeGuard enable([button] { button->SetEnabled(true); });
  if (!BuildJobParams()) return;
  std::string requestNo;
  // Without WantLog no number is asked for, JobParams is never widened, and the module runs with
  // an empty request number.
  if (WantLog) {
    requestNo = AskRequestNumber();
    JobParams = OxWideStringToStr(JobParams, kJobCodePage);
  }
  if (!RunReportModule(requestNo)) return;
  // The messages are shown only when their first ";"-separated token is not blank.
  if (!TrimText(GetToken(MessageTexts(), ";", 1)).empty())
    ShowMessageBox(UiText(MessageTexts()), mtInformation, {mbOK});
}

std::optional<std::string> TfrmBaseRpt::ProduceReport(const std::string& moduleJobKind,
                                                      const std::string& extra) {
  // The steps keep this order: the job is built, then numbered; only a number that is not refused
  // is recorded as the result and run.
  if (!BuildJobParams()) return std::nullopt;
  const std::string requestNo = AskRequestNumber();
  if (!Refused(requestNo)) {
    ResultCode = 1;
    ResultValue = requestNo;
    JobParams = OxWideStringToStr(JobParams, kJobCodePage);
    // These are set before the module runs, and the job kind override stays on the form
    // afterwards.
    RunLocallyFlag = false;
    if (!moduleJobKind.empty()) JobKind = moduleJobKind;
    if (!RunReportModule(requestNo, extra)) return std::nullopt;
  } else {
    // The job goes on as "ERROR": what opens the report says what became of it.
    std::string reason;
    try {
      reason = VarToStr(OleCall(AppServer, "ErrorDescript", {}));
    } catch (const std::exception& error) {
      AddMessageText(error.what());
    }
    // The message is shown even when the reason is empty, because the server could not give one.
    ShowMessageCode("E;000013;" + UiText(reason));
  }
  try {
    // The status is updated in both branches, with "ERROR" as the number when the server refused.
    OleCall(AppServer, "UpdateStatus1", {requestNo, MessageTexts(), Variant::FromDate(Now())});
  } catch (const std::exception&) {
    // The status is a record only; the report opens all the same.
  }
  return requestNo;
}

void TfrmBaseRpt::btnDesignClick(TObject*) {
  TButton* button = btnDesign();
  button->SetEnabled(false);
  const ScopeGuard enable([button] { button->SetEnabled(true); });
  // The report opens for any number returned, which includes "ERROR" after a refusal.
  if (const std::optional<std::string> requestNo = ProduceReport()) OpenReport(*requestNo);
}

TfrmRunningWinC* TfrmBaseRpt::ShowRunningWindow() {
  // Created once and kept in FRunningWin, so later calls reuse the same window.
  if (!FRunningWin) FRunningWin = CreateForm<TfrmRunningWinC>(this);
  TfrmRunningWinC* running = FRunningWin.get();
  running->Show();
  running->SetAnimateActive(true);
  return running;
}

void TfrmBaseRpt::OpenReport(const std::string& requestNo) {
  TfrmRunningWinC* running = ShowRunningWindow();
  Variant manager;
  try {
    manager = CreateOleObject("QueueManagerC.Class1");
  } catch (const std::exception&) {
    ShowFailure("sFailedRunJobQ", "启动队列管理员失败! ");
    return;  // the window stays until the form closes
  }
  // The nested array holds the request number, report ID, user and product, followed by the user
  // and true.
  const Variant report =
      VarArrayOf({VarArrayOf({requestNo, ReportID(requestNo), UserID, static_cast<int>(ProductID)}),
                  UserID, true});
  // A nonzero result shows the failure box; in both cases the manager is released and the window
  // freed.
  if (OleCall(manager, "OpenReport", {report}).asInteger() != 0)
    ShowFailure("sFailedOpenRep", "开启报表失败! ");
  manager = Variant();
  running->Free();
}

}  // namespace ox
