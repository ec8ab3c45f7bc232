#include "framework/BaseOpt.h"

#include <initializer_list>
#include <string_view>

#include "controls/OxSpin.h"
#include "lib/LibStrs.h"
#include "platform/AsciiText.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/GroupBox.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"

namespace ox {

namespace form_resources {
extern const std::string_view BaseOpt;  // BaseOpt.dfm
}  // namespace form_resources

namespace {

// The report server object every job form talks to.
constexpr const char* kReportServer = "ReportCounterS.dmReportCounter";

// The non-empty pieces joined by ",".
std::string JoinPieces(std::initializer_list<std::string_view> pieces) {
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
  const auto* control = dynamic_cast<const TControl*>(component);
  for (const TControl* c = control; c != nullptr; c = c->Parent())
    if (dynamic_cast<const TTabSheet*>(c) != nullptr)
      return c->Name() == "tsOption2" || c->Name() == "tsPeriodOption";
  return false;
}

// Whether the entries of a required list name the control (an entry is
// "Name;Flag;Part").
bool ListsControl(const std::string& list, std::string_view name) {
  for (int i = 1, count = NumToken(list, ","); i <= count; ++i)
    if (SameTextAscii(TrimText(GetToken(GetToken(list, ",", i), ";", 1)), name)) return true;
  return false;
}

// The recipients text naming the user himself, with the user's code written as an XML
// attribute value.
std::string SelfRecipient(std::string_view userID) {
  std::string id;
  for (char c : userID) {
    switch (c) {
      case '&': id += "&amp;"; break;
      case '<': id += "&lt;"; break;
      case '>': id += "&gt;"; break;
      case '"': id += "&quot;"; break;
      default: id += c;
    }
  }
  return R"(<?xml version="1.0" encoding="GB2312"?><Root><R1 ID=")" + id +
         R"(" Name="" Type="5" Msg="YNN"/></Root>)";
}

}  // namespace

const ClassInfo& TfrmBaseOpt::StaticClassInfo() {
  using F = TfrmBaseOpt;
  static const ClassInfo info = ClassBuilder<F>("TfrmBaseOpt", &TfrmBaseGene::StaticClassInfo())
                                    .resource(form_resources::BaseOpt)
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

// ---- components ----------------------------------------------------------------------

TSpeedButton* TfrmBaseOpt::btnPeriod() const { return &Part<TSpeedButton>("btnPeriod"); }
TSpeedButton* TfrmBaseOpt::btnSpd() const { return &Part<TSpeedButton>("btnSpd"); }
TPopupMenu* TfrmBaseOpt::pmOKExit() const { return &Part<TPopupMenu>("pmOKExit"); }
TGroupBox* TfrmBaseOpt::grpGenTime() const { return &Part<TGroupBox>("grpGenTime"); }
TPanel* TfrmBaseOpt::pnlTime() const { return &Part<TPanel>("pnlTime"); }
TRadioButton* TfrmBaseOpt::rdoQueue() const { return &Part<TRadioButton>("rdoQueue"); }
TRadioButton* TfrmBaseOpt::rdoRealTime() const { return &Part<TRadioButton>("rdoRealTime"); }
TRadioButton* TfrmBaseOpt::rdoExceptTime() const { return &Part<TRadioButton>("rdoExceptTime"); }
TMaskEdit* TfrmBaseOpt::edDate() const { return &Part<TMaskEdit>("edDate"); }
TOxSpinEdit* TfrmBaseOpt::edHour() const { return &Part<TOxSpinEdit>("edHour"); }
TOxSpinEdit* TfrmBaseOpt::edMin() const { return &Part<TOxSpinEdit>("edMin"); }
TOxSpinEdit* TfrmBaseOpt::edSec() const { return &Part<TOxSpinEdit>("edSec"); }
TCheckBox* TfrmBaseOpt::chkNotify() const { return &Part<TCheckBox>("chkNotify"); }
TButton* TfrmBaseOpt::btnNotify() const { return &Part<TButton>("btnNotify"); }
TTabSheet* TfrmBaseOpt::tsPeriodOption() const { return &Part<TTabSheet>("tsPeriodOption"); }
TMaskEdit* TfrmBaseOpt::meStartDate() const { return &Part<TMaskEdit>("meStartDate"); }
TMaskEdit* TfrmBaseOpt::meEndDate() const { return &Part<TMaskEdit>("meEndDate"); }
TComboBox* TfrmBaseOpt::cbocondition() const { return &Part<TComboBox>("cbocondition"); }
TGroupBox* TfrmBaseOpt::gbDynamicFields() const { return &Part<TGroupBox>("gbDynamicFields"); }

// ---- creation and initialisation ---------------------------------------------------------

void TfrmBaseOpt::FormCreate(TObject* sender) {
  TfrmBaseGene::FormCreate(sender);
  ShowExitChoice = true;
  ExitAfterSubmit = true;
  edDate()->SetText("");
}

void TfrmBaseOpt::InitProgram() {
  TfrmBaseGene::InitProgram();
  // With edPrintDate these end the date list: the period page skips the last four.
  SetDateFieldNames("edDate,meStartDate,meEndDate");
  HeaderCount = 12;
  F2Flags = 4;
}

bool TfrmBaseOpt::InitForm(const Variant& params) {
  if (!TfrmBaseGene::InitForm(params)) return false;
  LoadUserPower();
  tsPeriodOption()->SetTabVisible(btnPeriod()->Down());
  PeriodPageFresh = true;
  NotifyRecipients.clear();
  return true;
}

void TfrmBaseOpt::SetupConnection(TSocketConnection& connection) {
  connection.SetServerName(kReportServer);
}

void TfrmBaseOpt::LoadUserPower() {
  try {
    ApplyPower(OleCall(AppServer, "GetPower", {VarArrayOf({DbName, UserID, ProgramCode, ""})}));
  } catch (const std::exception& error) {
    AddMessageText(error.what());
  }
}

void TfrmBaseOpt::InitSystemPage() {
  TfrmBaseGene::InitSystemPage();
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
  if (!ShowExitChoice) return;
  const TButton* ok = btnOk();
  choice->SetBounds(ok->Left() + ok->Width(), ok->Top(), choice->Width(), ok->Height());
}

void TfrmBaseOpt::F2KeyPressed(std::uint16_t key, TWinControl* control) {
  TfrmBaseGene::F2KeyPressed(key, control);
  if (control == nullptr) return;
  if (control != edDate() && control != meStartDate() && control != meEndDate()) return;
  const std::string picked = DateQuickPick(control->Text());
  if (!picked.empty()) control->SetText(picked);  // "": no lookup window
}

// ---- required schedule controls --------------------------------------------------------

void TfrmBaseOpt::SetRequiredFields(const std::string& names) {
  if (!declaringSchedule_) {
    TfrmBaseGene::SetRequiredFields(names);
    return;
  }
  // The condition pages' entries stay; the schedule's are the new names.
  std::string kept;
  for (int i = 1, count = NumToken(RequiredFields, ","); i <= count; ++i) {
    const std::string entry(TrimText(GetToken(RequiredFields, ",", i)));
    const std::string name(TrimText(GetToken(entry, ";", 1)));
    if (entry.empty() || OnSchedulePage(FindComponent(name)) || ListsControl(names, name) ||
        ListsControl(kept, name))
      continue;
    kept = JoinPieces({kept, entry});
  }
  TfrmBaseGene::SetRequiredFields(JoinPieces({kept, names}));
}

void TfrmBaseOpt::DeclareScheduleNames(const std::string& names) {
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
  DeclareScheduleNames(JoinPieces({withConditions && periodic ? ConditionRequired : "",
                                   periodic ? CycleRequired : "", periodic ? RangeRequired : "",
                                   TimeRequired}));
}

// ---- run modes and the schedule button -----------------------------------------------------

bool TfrmBaseOpt::Periodic() const {
  return btnPeriod()->Down();
}

int TfrmBaseOpt::RunMode() const {
  if (rdoExceptTime()->Checked()) return 2;
  return rdoRealTime()->Checked() ? 1 : 0;
}

void TfrmBaseOpt::rdoQueueClick(TObject*) {
  pnlTime()->SetEnabled(false);
  TimeRequired.clear();
  DeclareSchedule(false);
}

void TfrmBaseOpt::rdoExceptTimeClick(TObject*) {
  pnlTime()->SetEnabled(true);
  TimeRequired = "edDate";
  DeclareSchedule(false);
}

// Checks the button; one already checked runs its click all the same.
void TfrmBaseOpt::ClickChecked(TRadioButton& button) {
  if (button.Checked())
    button.OnClick(&button);
  else
    button.SetChecked(true);
}

void TfrmBaseOpt::btnPeriodClick(TObject*) {
  TExtPageControl* pages = pgOption();
  const bool down = Periodic();
  Part<TPanel>("pnEdit").SetVisible(false);
  if (TWinControl* bottom = &Part<TPanel>("Panel1"); bottom->Showing() && bottom->CanFocus())
    bottom->SetFocus();
  TTabSheet* periodPage = pages->Pages(pages->PageCount() - 1);
  periodPage->SetTabVisible(down);
  if (!down) {
    pages->SetActivePageIndex(0);
    grpGenTime()->SetEnabled(true);
    ClickChecked(*rdoQueue());  // declares the run time alone
    return;
  }
  if (PeriodPageFresh) {
    ConditionRequired = RequiredFields;
    for (const char* panel : {"pnDay", "pnWeek", "pnMonth"})
      Part<TPanel>(panel).SetBounds(110, 13, Part<TPanel>(panel).Width(),
                                   Part<TPanel>(panel).Height());
  }
  InitPeriodPage();
  pages->SetActivePage(periodPage);
  grpGenTime()->SetEnabled(false);
  ClickChecked(*rdoExceptTime());
  CheckDateField(edDate(), true);
  edDate()->SetText(meStartDate()->Text());
  DeclareSchedule(true);
}

void TfrmBaseOpt::pgOptionChange(TObject* sender) {
  TfrmBaseGene::pgOptionChange(sender);
  if (Periodic()) SynchroniseRunFields();
}

// ---- notification ----------------------------------------------------------------------------

// The recipients themselves are chosen on the recipients form; here the switch and the
// default of the user himself.
void TfrmBaseOpt::chkNotifyClick(TObject*) {
  const bool notify = chkNotify()->Checked();
  btnNotify()->SetEnabled(notify);
  if (notify && NotifyRecipients.empty()) NotifyRecipients = SelfRecipient(UserID);
}

// ---- OK and its exit choice ------------------------------------------------------------------

void TfrmBaseOpt::btnOkClick(TObject*) {
  Submit();
}

void TfrmBaseOpt::btnSpdClick(TObject*) {
  const TRect ok = btnOk()->BoundsIn(nullptr);
  pmOKExit()->Popup(ok.Left, ok.Bottom);
}

void TfrmBaseOpt::miOKExitClick(TObject*) {
  ExitAfterSubmit = true;
  btnOk()->Click();
}

void TfrmBaseOpt::miOKNoExitClick(TObject*) {
  ExitAfterSubmit = false;
  btnOk()->Click();
}

}  // namespace ox
