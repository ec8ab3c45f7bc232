// The option form of every job: on the system page the run mode (the queue, at once, or
// at a moment) and the notification switch; with the toggle btnPeriod the job becomes
// periodic and the period page offers the cycle, its range, the time of day and the
// dynamic fields (date conditions that shift with every run). It adds header entries
// 9-12 and the periodic arrays to the job, and hands the job to the application server
// when the person confirms.
//
// The operations are spread over files by role: BaseOpt.cpp (life cycle, run modes,
// the schedule button, required schedule controls, system page), BaseOptPeriod.cpp
// (the period page, the cycle pattern, the dynamic fields), BaseOptSubmit.cpp (header
// entries, the periodic arrays, submission).
#pragma once

#include <string>

#include "framework/BaseGene.h"

namespace ox {

class TCheckBox;
class TComboBox;
class TGroupBox;
class TOxEdit;
class TOxSpinEdit;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSpeedButton;

class TfrmBaseOpt : public TfrmBaseGene {
 public:
  OX_CLASS_INFO()
  explicit TfrmBaseOpt(TComponent* owner);
  ~TfrmBaseOpt() override;

  // ---- members ----
  bool ExitAfterSubmit = true;  // close the form after a successful submission
  bool ShowExitChoice = true;   // offer btnSpd beside OK
  std::string NotifyRecipients;  // the recipients text, header entry 12 when notifying
  Variant CyclePattern;          // [kind, parameters], rebuilt by BuildPeriodParams
  TStringList DynamicFieldList;  // one #3-separated entry per item of cbocondition
  std::string FirstRunDate;      // "yyyymmdd" of the first periodic run
  // The schedule's required-control pieces, joined into the declared list.
  std::string CycleRequired, RangeRequired, TimeRequired, ConditionRequired;
  bool PeriodPageFresh = true;        // the period page has not been set up yet
  bool EditingDynamicField = false;  // a dynamic-field control has been entered

  // ---- operations ----
  void InitProgram() override;
  bool InitForm(const Variant& params) override;
  void InitSystemPage() override;
  void SetupConnection(TSocketConnection& connection) override;
  virtual void LoadUserPower();
  // Appends the controls whose values condition schemes save to SchemeControls.
  virtual void BuildSchemeControlList() {}
  void F2KeyPressed(std::uint16_t key, TWinControl* control) override;
  // While schedule controls are declared, only the names on the system and period
  // pages are replaced; the condition pages' names stay.
  void SetRequiredFields(const std::string& names) override;

  // The period page (BaseOptPeriod.cpp).
  virtual void BuildPeriodParams();
  virtual void InitPeriodPage();
  virtual void UpdatePeriodControls();
  // The first run date from meStartDate and the cycle pattern; "" for an hourly cycle.
  std::string ScheduleDate();
  bool Periodic() const;
  bool HourlyCycle() const;

  // The job (BaseOptSubmit.cpp).
  bool GetJobHeader(Variant& header, int count) override;
  bool BuildJobParams() override;
  // [0 "Y", 1 "hh:nn", 2 the cycle pattern, 3 the range].
  Variant PeriodArray();
  // [n, entry 1, ..., entry n], each entry extended by the indexes of the descriptions
  // naming its control; the list itself stays as it is.
  Variant DynamicFieldArray(const Variant& descs) const;
  // The run mode: 0 the queue, 1 at once, 2 at a moment.
  int RunMode() const;

  // ---- components of the form resource ----
  TSpeedButton* btnPeriod() const;
  TSpeedButton* btnSpd() const;
  TPopupMenu* pmOKExit() const;
  TGroupBox* grpGenTime() const;
  TPanel* pnlTime() const;
  TRadioButton* rdoQueue() const;
  TRadioButton* rdoRealTime() const;
  TRadioButton* rdoExceptTime() const;
  TMaskEdit* edDate() const;
  TOxSpinEdit* edHour() const;
  TOxSpinEdit* edMin() const;
  TOxSpinEdit* edSec() const;
  TCheckBox* chkNotify() const;
  TButton* btnNotify() const;
  TTabSheet* tsPeriodOption() const;
  TMaskEdit* meStartDate() const;
  TMaskEdit* meEndDate() const;
  TComboBox* cbocondition() const;
  TGroupBox* gbDynamicFields() const;
  // Any component of the form by name and class; raises when there is none.
  template <typename T>
  T& Part(std::string_view name) const {
    auto* part = dynamic_cast<T*>(FindComponent(name));
    if (part == nullptr) throw EComponentError("The form has no " + std::string(name));
    return *part;
  }

  // ---- published handlers ----
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  void btnOkClick(TObject* sender);
  void btnSpdClick(TObject* sender);
  void miOKExitClick(TObject* sender);
  void miOKNoExitClick(TObject* sender);
  void pgOptionChange(TObject* sender);
  void btnPeriodClick(TObject* sender);
  void rdoQueueClick(TObject* sender);
  void rdoExceptTimeClick(TObject* sender);
  void chkNotifyClick(TObject* sender);
  void CycleKindClick(TObject* sender);
  void MonthKindClick(TObject* sender);
  void CycleRangeClick(TObject* sender);
  void CountExit(TObject* sender);
  void meMonth_DExit(TObject* sender);
  void IntegerExit(TObject* sender);
  void edEveryHourKeyPress(TObject* sender, char& key);
  void edEveryHourExit(TObject* sender);
  void meCycleRang_2Change(TObject* sender);
  void meEndDateChange(TObject* sender);
  void meEndDateExit(TObject* sender);
  void cboconditionChange(TObject* sender);
  void DynamicFieldEnter(TObject* sender);
  void DynamicFieldChange(TObject* sender);

 private:
  // Declares the schedule's required list: the condition pieces in front when asked.
  void DeclareSchedule(bool withConditions);
  void DeclareScheduleNames(const std::string& names);
  // Shows the panel of the checked cycle kind and declares its pieces.
  void ShowCycleKind(TRadioButton& kind);
  void ClickChecked(TRadioButton& button);
  // The dynamic fields: building the list, loading an entry into the controls, the
  // entry the controls make now.
  void BuildDynamicFieldList();
  void LoadDynamicField(int index);
  std::string DynamicFieldEntry(const std::string& control, bool range,
                                const std::string& kind) const;
  void EnableDynamicRows();
  void SynchroniseRunFields();
  bool MomentToRun(Variant& moment);
  void Submit();

  bool declaringSchedule_ = false;  // SetRequiredFields declares schedule controls
  bool loadingField_ = false;       // a dynamic-field entry is being shown
};

}  // namespace ox
