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

#include "controls/OxRadioButton.h"
#include "controls/OxSpin.h"
#include "controls/QmxEdit.h"
#include "framework/BaseGene.h"
#include "framework/RelativeDateRow.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"

namespace ox {

class TfrmBaseOpt : public TfrmBaseGene {
 public:
  OX_CLASS_INFO()
  explicit TfrmBaseOpt(TComponent* owner);
  ~TfrmBaseOpt() override;

  // ---- members ----
  bool ExitAfterSubmit = true;   // close the form after a successful submission
  bool ShowExitChoice = true;    // offer btnSpd beside OK
  std::string NotifyRecipients;  // the recipients text, header entry 12 when notifying
  Variant CyclePattern;          // [kind, parameters], rebuilt by BuildPeriodParams
  TStringList DynamicFieldList;  // one #3-separated entry per item of cbocondition
  std::string FirstRunDate;      // "yyyymmdd" of the first periodic run
  // The schedule's required-control pieces, joined into the declared list.
  std::string CycleRequired, RangeRequired, TimeRequired, ConditionRequired;
  bool PeriodPageFresh = true;       // the period page has not been set up yet
  bool EditingDynamicField = false;  // a dynamic-field control has been entered

  // ---- operations ----
  void InitProgram() override;
  bool InitForm(const Variant& params) override;
  void InitSystemPage() override;
  void SetupConnection(TSocketConnection& connection) override;
  virtual void LoadUserPower();
  // Appends the controls whose values condition schemes save to SchemeControls: the
  // named controls of the condition pages in tab order, each with the property that
  // holds its value.
  virtual void BuildSchemeControlList();
  // With the user's power known, the scheme controls are listed; a form with none
  // hides its scheme pane.
  void PowerLoaded() override;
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
  TSpeedButton* btnPeriod() const { return FbtnPeriod.get(); }
  TSpeedButton* btnSpd() const { return FbtnSpd.get(); }
  TBitBtn* btnOK02() const { return FbtnOK02.get(); }
  TPopupMenu* pmOKExit() const { return FpmOKExit.get(); }
  TGroupBox* grpGenTime() const { return FgrpGenTime.get(); }
  TPanel* pnlTime() const { return FpnlTime.get(); }
  TOxRadioButton* rdoQueue() const { return FrdoQueue.get(); }
  TOxRadioButton* rdoRealTime() const { return FrdoRealTime.get(); }
  TOxRadioButton* rdoExceptTime() const { return FrdoExceptTime.get(); }
  TMaskEdit* edDate() const { return FedDate.get(); }
  TOxSpinEdit* edHour() const { return FedHour.get(); }
  TOxSpinEdit* edMin() const { return FedMin.get(); }
  TOxSpinEdit* edSec() const { return FedSec.get(); }
  TCheckBox* chkNotify() const { return FchkNotify.get(); }
  TButton* btnNotify() const { return FbtnNotify.get(); }
  TTabSheet* tsPeriodOption() const { return FtsPeriodOption.get(); }
  TMaskEdit* meStartDate() const { return FmeStartDate.get(); }
  TMaskEdit* meEndDate() const { return FmeEndDate.get(); }
  TComboBox* cbocondition() const { return Fcbocondition.get(); }
  TGroupBox* gbDynamicFields() const { return FgbDynamicFields.get(); }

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
  RelativeDateRow BeginRow() const;
  RelativeDateRow FinalRow() const;
  RelativeDateRow SingleRow() const;

  // Declares the schedule's required list: the condition pieces in front when asked.
  void DeclareSchedule(bool withConditions);
  void DeclareScheduleNames(const std::string& names);
  // The required entries on the condition pages, less those naming a control of
  // `except`.
  std::string ConditionEntries(const std::string& except) const;
  // Shows the panel of the checked cycle kind and takes its required pieces.
  void ShowCycleKind(const TOxRadioButton* kind);
  void ClickChecked(TRadioButton& button);
  // The dynamic fields: building the list, loading an entry into the controls, the
  // entry the controls make now.
  void BuildDynamicFieldList();
  void LoadDynamicField(int index);
  std::string DynamicFieldEntry(const std::string& control, bool range,
                                const std::string& kind) const;
  void EnableDynamicRows();
  // With an end date: false, said and the end date focused, when it comes before the
  // start date.
  bool CheckEndDate();
  void SynchroniseRunFields();
  bool MomentToRun(Variant& moment);
  void Submit();

  bool declaringSchedule_ = false;  // SetRequiredFields declares schedule controls
  bool loadingField_ = false;       // a dynamic-field entry is being shown

  // The bottom panel, the exit choice, the run modes, notification.
  ComponentRef<TPanel> FPanel1;
  ComponentRef<TSpeedButton> FbtnPeriod, FbtnSpd;
  ComponentRef<TBitBtn> FbtnOK02;
  ComponentRef<TPopupMenu> FpmOKExit;
  ComponentRef<TGroupBox> FgrpGenTime;
  ComponentRef<TPanel> FpnlTime;
  ComponentRef<TOxRadioButton> FrdoQueue, FrdoRealTime, FrdoExceptTime;
  ComponentRef<TMaskEdit> FedDate;
  ComponentRef<TOxSpinEdit> FedHour, FedMin, FedSec;
  ComponentRef<TCheckBox> FchkNotify;
  ComponentRef<TButton> FbtnNotify;
  // The period page: time of day, cycle, range.
  ComponentRef<TTabSheet> FtsPeriodOption;
  ComponentRef<TOxSpinEdit> FsePeriodHour, FsePeriodMin;
  ComponentRef<TOxRadioButton> FrdoEveryday, FrdoEveryWeek, FrdoEveryMonth, FrbEveryHour;
  ComponentRef<TPanel> FpnDay, FpnWeek, FpnMonth, FpnEveryHour;
  ComponentRef<TOxSpinEdit> FmeDay, FmeWeek, FmeMonth_M1, FmeMonth_D, FmeMonth_M2;
  ComponentRef<TComboBox> FcboDayofWeek, Fcbo1Month_M2, Fcbo2Month_M2;
  ComponentRef<TOxRadioButton> Frdomonth_1, Frdomonth_2;
  ComponentRef<TOxEdit> FedEveryHour;
  ComponentRef<TMaskEdit> FmeStartDate, FmeEndDate;
  ComponentRef<TLabel> FlblPeriod11;
  ComponentRef<TOxRadioButton> FrbCycleRang_1, FrbCycleRang_2, FrbCycleRang_3;
  ComponentRef<TOxSpinEdit> FmeCycleRang_2;
  // The dynamic fields.
  ComponentRef<TGroupBox> FgbDynamicFields;
  ComponentRef<TComboBox> Fcbocondition;
  ComponentRef<TPanel> FpnSp, FpnEdit;
  ComponentRef<TCheckBox> FspChangeDate_B, FspChangeDate_E, FedChangeDate;
  ComponentRef<TOxSpinEdit> FseDay_B1, FseDay_B2, FseDay_E1, FseDay_E2, FseDay1, FseDay2;
  ComponentRef<TComboBox> FcboDay_B1, FcboDay_B2, FcboDay_E1, FcboDay_E2, FcboDay1, FcboDay2;
};

}  // namespace ox
