/*
 * Builds the option form of a report job on top of TfrmBaseGene. It adds a run-time group (queue,
 * immediately, or at a set time), a periodic schedule page switched by btnPeriod, a notification
 * switch, and an OK button with a menu to exit or stay after submitting. StaticClassInfo binds the
 * resource's component and handler names to members. InitForm loads the user's power from the
 * application server; ApplyPower then calls PowerLoaded, which lists the controls a scheme saves.
 * Required fields live in one comma list. DeclareSchedule rewrites that list's schedule part
 * through SetRequiredFields while ConditionEntries keeps the condition pages' entries.
 */
#include "framework/BaseOpt.h"

#include <initializer_list>
#include <string_view>

#include "controls/BitmapLibrary.h"
#include "controls/BtChkBox.h"
#include "controls/OxRadioGroup.h"
#include "controls/OxSpin.h"
#include "controls/SelectPnl.h"
#include "lib/LibStrs.h"
#include "platform/AsciiText.h"
#include "ui/Memo.h"

namespace ox {

namespace form_resources {
extern const std::string_view BaseOpt;  // BaseOpt.dfm
}  // namespace form_resources

namespace {

// The check mark of the bitmap resource library that the confirming buttons show.
constexpr int kConfirmGlyph = 85;

// The report server object every job form talks to.
constexpr const char* kReportServer = "ReportCounterS.dmReportCounter";

// The non-empty pieces joined by ",".
std::string JoinPieces(std::initializer_list<std::string_view> pieces) {
  // Empty pieces are skipped, so no comma is doubled. For example, {"", "a;Y;1", "", "edDate"}
  // gives "a;Y;1,edDate".
  std::string list;
  for (std::string_view piece : pieces) {
    if (piece.empty()) continue;
    if (!list.empty()) list += ",";
    list += piece;
  }
  return list;
}

// Whether the control lies on the system page or the period page: the pages whose
// required controls the schedule declares.
bool OnSchedulePage(const TComponent* component) {
  // Only the nearest enclosing tab sheet decides. A null component, a non-control, or a control on
  // no sheet gives false.
  const auto* control = dynamic_cast<const TControl*>(component);
  for (const TControl* c = control; c != nullptr; c = c->Parent())
    if (dynamic_cast<const TTabSheet*>(c) != nullptr)
      return c->Name() == "tsOption2" || c->Name() == "tsPeriodOption";
  return false;
}

// Whether the entries of a required list name the control (an entry is
// "Name;Flag;Part").
bool ListsControl(const std::string& list, std::string_view name) {
  // Only the part before the first ";" of each entry is compared, trimmed and case-insensitively.
  // So "edDate;Y;1, meEndDate" lists "EDDATE".
  for (int i = 1, count = NumToken(list, ","); i <= count; ++i)
    if (SameTextAscii(TrimText(GetToken(GetToken(list, ",", i), ";", 1)), name)) return true;
  return false;
}

// The recipients text naming the user himself, with the user's code written as an XML
// attribute value.
std::string SelfRecipient(std::string_view userID) {
  // The value sits in double quotes, so these four characters are escaped. For example, "a&b"
  // becomes ID="a&amp;b".
  std::string id;
  for (char c : userID) {
    switch (c) {
      case '&':
        id += "&amp;";
        break;
      case '<':
        id += "&lt;";
        break;
      case '>':
        id += "&gt;";
        break;
      case '"':
        id += "&quot;";
        break;
      default:
        id += c;
    }
  }
  return R"(<?xml version="1.0" encoding="GB2312"?><Root><R1 ID=")" + id +
         R"(" Name="" Type="5" Msg="YNN"/></Root>)";
}

// The property a scheme saves of a control, tested in this order; null for a control
// whose value no scheme keeps.
const char* SchemeProperty(const TWinControl& control) {
  // Memos are ruled out before the edit test, so they get no property even if they would also pass
  // as edits.
  if (dynamic_cast<const TCustomMemo*>(&control) != nullptr) return nullptr;
  if (dynamic_cast<const TCustomEdit*>(&control) != nullptr) return "text";
  if (dynamic_cast<const TComboBox*>(&control) != nullptr) return "itemindex";
  if (dynamic_cast<const TCheckBox*>(&control) != nullptr ||
      dynamic_cast<const TBitCheckBox*>(&control) != nullptr ||
      dynamic_cast<const TRadioButton*>(&control) != nullptr)
    return "checked";
  if (dynamic_cast<const TSelectPanel*>(&control) != nullptr) return "style";
  if (dynamic_cast<const TOxRadioGroup*>(&control) != nullptr) return "itemindex";
  return nullptr;
}

}  // namespace

// Built once on the first call as a function-local static. Each string must match a name in the
// BaseOpt resource for the member or handler to be bound.
const ClassInfo& TfrmBaseOpt::StaticClassInfo() {
  using F = TfrmBaseOpt;
  static const ClassInfo info = ClassBuilder<F>("TfrmBaseOpt", &TfrmBaseGene::StaticClassInfo())
                                    .resource(form_resources::BaseOpt)
                                    .component("Panel1", &F::FPanel1)
                                    .component("btnPeriod", &F::FbtnPeriod)
                                    .component("btnSpd", &F::FbtnSpd)
                                    .component("btnOK02", &F::FbtnOK02)
                                    .component("pmOKExit", &F::FpmOKExit)
                                    .component("grpGenTime", &F::FgrpGenTime)
                                    .component("pnlTime", &F::FpnlTime)
                                    .component("rdoQueue", &F::FrdoQueue)
                                    .component("rdoRealTime", &F::FrdoRealTime)
                                    .component("rdoExceptTime", &F::FrdoExceptTime)
                                    .component("edDate", &F::FedDate)
                                    .component("edHour", &F::FedHour)
                                    .component("edMin", &F::FedMin)
                                    .component("edSec", &F::FedSec)
                                    .component("chkNotify", &F::FchkNotify)
                                    .component("btnNotify", &F::FbtnNotify)
                                    .component("tsPeriodOption", &F::FtsPeriodOption)
                                    .component("sePeriodHour", &F::FsePeriodHour)
                                    .component("sePeriodMin", &F::FsePeriodMin)
                                    .component("rdoEveryday", &F::FrdoEveryday)
                                    .component("rdoEveryWeek", &F::FrdoEveryWeek)
                                    .component("rdoEveryMonth", &F::FrdoEveryMonth)
                                    .component("rbEveryHour", &F::FrbEveryHour)
                                    .component("pnDay", &F::FpnDay)
                                    .component("pnWeek", &F::FpnWeek)
                                    .component("pnMonth", &F::FpnMonth)
                                    .component("pnEveryHour", &F::FpnEveryHour)
                                    .component("meDay", &F::FmeDay)
                                    .component("meWeek", &F::FmeWeek)
                                    .component("meMonth_M1", &F::FmeMonth_M1)
                                    .component("meMonth_D", &F::FmeMonth_D)
                                    .component("meMonth_M2", &F::FmeMonth_M2)
                                    .component("cboDayofWeek", &F::FcboDayofWeek)
                                    .component("cbo1Month_M2", &F::Fcbo1Month_M2)
                                    .component("cbo2Month_M2", &F::Fcbo2Month_M2)
                                    .component("rdomonth_1", &F::Frdomonth_1)
                                    .component("rdomonth_2", &F::Frdomonth_2)
                                    .component("edEveryHour", &F::FedEveryHour)
                                    .component("meStartDate", &F::FmeStartDate)
                                    .component("meEndDate", &F::FmeEndDate)
                                    .component("lblPeriod11", &F::FlblPeriod11)
                                    .component("rbCycleRang_1", &F::FrbCycleRang_1)
                                    .component("rbCycleRang_2", &F::FrbCycleRang_2)
                                    .component("rbCycleRang_3", &F::FrbCycleRang_3)
                                    .component("meCycleRang_2", &F::FmeCycleRang_2)
                                    .component("gbDynamicFields", &F::FgbDynamicFields)
                                    .component("cbocondition", &F::Fcbocondition)
                                    .component("pnSp", &F::FpnSp)
                                    .component("pnEdit", &F::FpnEdit)
                                    .component("spChangeDate_B", &F::FspChangeDate_B)
                                    .component("spChangeDate_E", &F::FspChangeDate_E)
                                    .component("edChangeDate", &F::FedChangeDate)
                                    .component("seDay_B1", &F::FseDay_B1)
                                    .component("seDay_B2", &F::FseDay_B2)
                                    .component("seDay_E1", &F::FseDay_E1)
                                    .component("seDay_E2", &F::FseDay_E2)
                                    .component("seDay1", &F::FseDay1)
                                    .component("seDay2", &F::FseDay2)
                                    .component("cboDay_B1", &F::FcboDay_B1)
                                    .component("cboDay_B2", &F::FcboDay_B2)
                                    .component("cboDay_E1", &F::FcboDay_E1)
                                    .component("cboDay_E2", &F::FcboDay_E2)
                                    .component("cboDay1", &F::FcboDay1)
                                    .component("cboDay2", &F::FcboDay2)
                                    .handler<&F::FormCreate>("FormCreate")
                                    .handler<&F::FormShow>("FormShow")
                                    .handler<&F::btnOkClick>("btnOkClick")
                                    .handler<&F::btnSpdClick>("btnSpdClick")
                                    .handler<&F::miOKExitClick>("miOKExitClick")
                                    .handler<&F::miOKNoExitClick>("miOKNoExitClick")
                                    .handler<&F::pgOptionChange>("pgOptionChange")
                                    .handler<&F::btnPeriodClick>("btnPeriodClick")
                                    .handler<&F::rdoQueueClick>("rdoQueueClick")
                                    .handler<&F::rdoExceptTimeClick>("rdoExceptTimeClick")
                                    .handler<&F::chkNotifyClick>("chkNotifyClick")
                                    .handler<&F::CycleKindClick>("CycleKindClick")
                                    .handler<&F::MonthKindClick>("MonthKindClick")
                                    .handler<&F::CycleRangeClick>("CycleRangeClick")
                                    .handler<&F::CountExit>("CountExit")
                                    .handler<&F::meMonth_DExit>("meMonth_DExit")
                                    .handler<&F::IntegerExit>("IntegerExit")
                                    .handler<&F::edEveryHourKeyPress>("edEveryHourKeyPress")
                                    .handler<&F::edEveryHourExit>("edEveryHourExit")
                                    .handler<&F::meCycleRang_2Change>("meCycleRang_2Change")
                                    .handler<&F::meEndDateChange>("meEndDateChange")
                                    .handler<&F::meEndDateExit>("meEndDateExit")
                                    .handler<&F::cboconditionChange>("cboconditionChange")
                                    .handler<&F::DynamicFieldEnter>("DynamicFieldEnter")
                                    .handler<&F::DynamicFieldChange>("DynamicFieldChange")
                                    .build();
  return info;
}

TfrmBaseOpt::TfrmBaseOpt(TComponent* owner) : TfrmBaseGene(owner) {}

TfrmBaseOpt::~TfrmBaseOpt() = default;

// ---- creation and initialisation ---------------------------------------------------------

void TfrmBaseOpt::FormCreate(TObject* sender) {
  // btnOK02 wears the library's confirming check mark; given before the base prepares
  // the glyphs' disabled looks, as a glyph of the resource would be.
  TBitmap checkMark;
  // If the glyph fails to load, btnOK02 keeps its own glyph, and btnOk copies whatever that is.
  if (LoadLibraryGlyph(kConfirmGlyph, checkMark) == TLibraryGlyph::Loaded)
    btnOK02()->SetGlyph(&checkMark);
  TfrmBaseGene::FormCreate(sender);
  btnOk()->SetGlyph(btnOK02()->Glyph());
  // Both start true; only the "stay" menu item turns the exit off.
  ShowExitChoice = true;
  ExitAfterSubmit = true;
  edDate()->SetText("");
  // "每隔" is a label of its own; the edit's empty caption label would sit over it.
  if (TLabel* unused = FedEveryHour->EditLabel()) unused->SetVisible(false);
}

void TfrmBaseOpt::InitProgram() {
  TfrmBaseGene::InitProgram();
  // With edPrintDate these end the date list: the period page skips the last four.
  SetDateFieldNames("edDate,meStartDate,meEndDate");
  HeaderCount = 12;
  // Value 4 makes ConnectF2Window fetch the lookup window.
  F2Flags = 4;
}

bool TfrmBaseOpt::InitForm(const Variant& params) {
  if (!TfrmBaseGene::InitForm(params)) return false;
  // Power is loaded after the base initialisation and, on success, ends in PowerLoaded.
  LoadUserPower();
  // The period tab shows only if btnPeriod is already down.
  tsPeriodOption()->SetTabVisible(btnPeriod()->Down());
  // Makes the next btnPeriodClick capture the condition entries and place the period panels.
  PeriodPageFresh = true;
  // Cleared so that checking chkNotify fills in the user again.
  NotifyRecipients.clear();
  return true;
}

void TfrmBaseOpt::PowerLoaded() {
  TfrmBaseGene::PowerLoaded();
  BuildSchemeControlList();
  // With no control left to save, the condition panel is hidden.
  if (TrimText(SchemeControls).empty() && pnlCondition() != nullptr)
    pnlCondition()->SetVisible(false);
}

// Pages in order, each page's controls in tab order, a container before the controls
// inside it; the system and period pages keep no scheme values, and a selection
// panel's own parts are saved with the panel.
void TfrmBaseOpt::BuildSchemeControlList() {
  // Entries take the form "Name.property;", for example "edCode.text;cboKind.itemindex;". The list
  // is appended to, not cleared.
  TExtPageControl* pages = pgOption();
  for (int p = 0; p < pages->PageCount(); ++p) {
    const TTabSheet* page = pages->Pages(p);
    if (page == tsPeriodOption() || page->Name() == "tsOption2") continue;
    for (const TWinControl* control : page->TabOrderList()) {
      if (TrimText(control->Name()).empty()) continue;
      // Parts owned by a selection panel are skipped.
      if (dynamic_cast<const TSelectPanel*>(control->Owner()) != nullptr) continue;
      if (const char* property = SchemeProperty(*control))
        SchemeControls += control->Name() + "." + property + ";";
    }
  }
}

void TfrmBaseOpt::SetupConnection(TSocketConnection& connection) {
  // ConnectServer creates the server by this name when the address is local.
  connection.SetServerName(kReportServer);
}

void TfrmBaseOpt::LoadUserPower() {
  try {
    // The request array holds DbName, UserID, ProgramCode and an empty string. On failure the
    // message is recorded and PowerLoaded does not run.
    ApplyPower(OleCall(AppServer, "GetPower", {VarArrayOf({DbName, UserID, ProgramCode, ""})}));
  } catch (const std::exception& error) {
    AddMessageText(error.what());
  }
}

void TfrmBaseOpt::InitSystemPage() {
  TfrmBaseGene::InitSystemPage();
  // Minimum size 340 by 275. The notify button moves to 160 under code page "437" and to 108
  // otherwise.
  if (Width() < 340) SetWidth(340);
  if (Height() < 275) SetHeight(275);
  std::string codePage;
  GetUICodePage(codePage);
  TButton* notify = btnNotify();
  notify->SetLeft(codePage == "437" ? 160 : 108);
}

void TfrmBaseOpt::FormShow(TObject* sender) {
  TfrmBaseGene::FormShow(sender);
  TSpeedButton* choice = btnSpd();
  choice->SetVisible(ShowExitChoice);
  // A hidden choice button is not repositioned.
  if (!ShowExitChoice) return;
  const TButton* ok = btnOk();
  // The choice button sits against OK's right edge, with OK's top and height.
  choice->SetBounds(ok->Left() + ok->Width(), ok->Top(), choice->Width(), ok->Height());
}

void TfrmBaseOpt::F2KeyPressed(std::uint16_t key, TWinControl* control) {
  TfrmBaseGene::F2KeyPressed(key, control);
  if (control == nullptr) return;
  // Only the three date fields get the quick pick.
  if (control != edDate() && control != meStartDate() && control != meEndDate()) return;
  const std::string picked = DateQuickPick(control->Text());
  if (!picked.empty()) control->SetText(picked);  // "": no lookup window
}

// ---- required schedule controls --------------------------------------------------------

void TfrmBaseOpt::SetRequiredFields(const std::string& names) {
  // Outside a schedule declaration, the base replaces the whole list.
  if (!declaringSchedule_) {
    TfrmBaseGene::SetRequiredFields(names);
    return;
  }
  // The condition pages' entries stay; the schedule's are the new names.
  TfrmBaseGene::SetRequiredFields(JoinPieces({ConditionEntries(names), names}));
}

// Keeps the required entries whose control is on neither schedule page and is not named in except,
// keeping only the first entry per name. For example, with except "edDate" and a list
// "edCode;Y;1,edDate;Y;1,edCode;N;2", the result is "edCode;Y;1", provided edCode lies off those
// pages.
std::string TfrmBaseOpt::ConditionEntries(const std::string& except) const {
  std::string kept;
  for (int i = 1, count = NumToken(RequiredFields, ","); i <= count; ++i) {
    const std::string entry(TrimText(GetToken(RequiredFields, ",", i)));
    const std::string name(TrimText(GetToken(entry, ";", 1)));
    // Empty entries are dropped as well.
    if (entry.empty() || OnSchedulePage(FindComponent(name)) || ListsControl(except, name) ||
        ListsControl(kept, name))
      continue;
    kept = JoinPieces({kept, entry});
  }
  return kept;
}

void TfrmBaseOpt::DeclareScheduleNames(const std::string& names) {
  // The flag routes SetRequiredFields into its merging branch. It is reset on return and on an
  // exception, which is then rethrown.
  declaringSchedule_ = true;
  try {
    SetRequiredFields(names);
  } catch (...) {
    declaringSchedule_ = false;
    throw;
  }
  declaringSchedule_ = false;
}

void TfrmBaseOpt::DeclareSchedule(bool withConditions) {
  // The period page's pieces count only while the job is periodic.
  const bool periodic = Periodic();
  // A periodic declaration with conditions joins the condition, cycle, range and time pieces. A
  // non-periodic one keeps only TimeRequired, which may be empty.
  DeclareScheduleNames(
      JoinPieces({withConditions && periodic ? ConditionRequired : "",
                  periodic ? CycleRequired : "", periodic ? RangeRequired : "", TimeRequired}));
}

// ---- run modes and the schedule button -----------------------------------------------------

bool TfrmBaseOpt::Periodic() const {
  return btnPeriod()->Down();
}

int TfrmBaseOpt::RunMode() const {
  // Run at a set time wins. Otherwise immediate gives 1 and queue gives 0.
  if (rdoExceptTime()->Checked()) return 2;
  return rdoRealTime()->Checked() ? 1 : 0;
}

void TfrmBaseOpt::rdoQueueClick(TObject*) {
  pnlTime()->SetEnabled(false);
  // A queued run needs no time, so edDate stops being required.
  TimeRequired.clear();
  DeclareSchedule(false);
}

void TfrmBaseOpt::rdoExceptTimeClick(TObject*) {
  pnlTime()->SetEnabled(true);
  // Running at a set time requires edDate.
  TimeRequired = "edDate";
  DeclareSchedule(false);
}

// Checks the button; one already checked runs its click all the same.
void TfrmBaseOpt::ClickChecked(TRadioButton& button) {
  // Calling OnClick directly on a checked button makes its handler run again and redeclare the
  // required fields.
  if (button.Checked())
    button.OnClick(&button);
  else
    button.SetChecked(true);
}

void TfrmBaseOpt::btnPeriodClick(TObject*) {
  TExtPageControl* pages = pgOption();
  const bool down = Periodic();
  FpnEdit->SetVisible(false);
  // Focus moves to the bottom panel only when it can take it.
  if (TWinControl* bottom = FPanel1.get(); bottom->Showing() && bottom->CanFocus())
    bottom->SetFocus();
  // The period page is taken to be the last page.
  TTabSheet* periodPage = pages->Pages(pages->PageCount() - 1);
  periodPage->SetTabVisible(down);
  if (!down) {
    // Leaving periodic mode returns to the first page and re-enables the run-time group. Queue
    // mode is then chosen, which declares TimeRequired alone.
    pages->SetActivePageIndex(0);
    grpGenTime()->SetEnabled(true);
    ClickChecked(*rdoQueue());  // declares the run time alone
    return;
  }
  // The period page needs room.
  if (Width() < 538) SetWidth(538);
  if (Height() < 424) SetHeight(424);
  // On the first open, every required entry outside the schedule pages is captured as
  // ConditionRequired, and the day, week and month panels are moved to (110, 13).
  if (PeriodPageFresh) {
    ConditionRequired = ConditionEntries("");
    for (TPanel* panel : {FpnDay.get(), FpnWeek.get(), FpnMonth.get()})
      panel->SetBounds(110, 13, panel->Width(), panel->Height());
  }
  InitPeriodPage();
  pages->SetActivePage(periodPage);
  // Periodic jobs are forced into run-at-time mode with the group locked. edDate then copies the
  // start date.
  grpGenTime()->SetEnabled(false);
  ClickChecked(*rdoExceptTime());
  CheckDateField(edDate(), true);
  edDate()->SetText(meStartDate()->Text());
  // rdoExceptTime's click declared without conditions; this call adds them back.
  DeclareSchedule(true);
}

void TfrmBaseOpt::pgOptionChange(TObject* sender) {
  TfrmBaseGene::pgOptionChange(sender);
  // Changing page in periodic mode keeps the run fields in step.
  if (Periodic()) SynchroniseRunFields();
}

// ---- notification ----------------------------------------------------------------------------

// The recipients themselves are chosen on the recipients form; here the switch and the
// default of the user himself.
void TfrmBaseOpt::chkNotifyClick(TObject*) {
  const bool notify = chkNotify()->Checked();
  btnNotify()->SetEnabled(notify);
  // The default is set only when the list is empty, so a chosen list survives unchecking and
  // checking again.
  if (notify && NotifyRecipients.empty()) NotifyRecipients = SelfRecipient(UserID);
}

// ---- OK and its exit choice ------------------------------------------------------------------

void TfrmBaseOpt::btnOkClick(TObject*) {
  // Submit does the work; ExitAfterSubmit decides whether the form then closes.
  Submit();
}

void TfrmBaseOpt::btnSpdClick(TObject*) {
  const TRect ok = btnOk()->BoundsIn(nullptr);
  // The menu opens at the OK button's bottom-left corner.
  pmOKExit()->Popup(ok.Left, ok.Bottom);
}

void TfrmBaseOpt::miOKExitClick(TObject*) {
  // Set before Click so that Submit sees it.
  ExitAfterSubmit = true;
  btnOk()->Click();
}

void TfrmBaseOpt::miOKNoExitClick(TObject*) {
  // The flag stays false for later plain OK clicks until the exit item is chosen.
  ExitAfterSubmit = false;
  btnOk()->Click();
}

}  // namespace ox
