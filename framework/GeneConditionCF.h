// The dialog that saves the current conditions as a condition scheme: the scheme's
// name, and for each date condition of the report how its date is to be shifted
// before it is stored (plus n weeks or months, then some days, or the first or last
// day of that week or month). It fills the option form's RelativeDateList, one entry
// per date condition, and asks before an existing scheme of the name is replaced.
#pragma once

#include <string>

#include "controls/OxSpin.h"
#include "framework/OxForm.h"
#include "framework/RelativeDateRow.h"
#include "platform/Variant.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/GroupBox.h"
#include "ui/Panel.h"

namespace ox {

class TfrmBaseGene;

class TfrmGeneCondition : public TOxForm {
 public:
  OX_CLASS_INFO()
  explicit TfrmGeneCondition(TComponent* owner);

  // Takes the option form's caption and texts, and offers the date conditions named
  // first in `dateNames` (all but the last `frameworkNames`, the framework's own).
  void Prepare(TfrmBaseGene& form, const std::string& dateNames, int frameworkNames);
  // Whether OK was given for a name that exists already.
  bool Replace() const { return replace_; }

  TEdit* edConName() const { return FedConName.get(); }
  TGroupBox* gbDateFields() const { return FgbDateFields.get(); }
  TComboBox* cbodatecondition() const { return Fcbodatecondition.get(); }
  TPanel* pnSp() const { return FpnSp.get(); }
  TPanel* pnEdit() const { return FpnEdit.get(); }
  TButton* btnOk() const { return FbtnOk.get(); }

  // ---- published handlers ----
  void FormKeyPress(TObject* sender, char& key);
  void cbodateconditionChange(TObject* sender);
  void RowEnter(TObject* sender);
  void RowChange(TObject* sender);
  void NumberExit(TObject* sender);
  void btnOkClick(TObject* sender);

 private:
  RelativeDateRow BeginRow() const;
  RelativeDateRow FinalRow() const;
  RelativeDateRow SingleRow() const;

  void SetUpDateEnvironment(const std::string& dateNames, int frameworkNames);
  // The entry the row controls make now for a control of that kind.
  std::string Entry(const std::string& control, bool range) const;
  void LoadEntry(int index);
  void EnableRows();
  bool IsRangeEntry(int index) const;

  TfrmBaseGene* form_ = nullptr;
  bool replace_ = false;
  bool editing_ = false;  // a row control has been entered
  bool loading_ = false;  // an entry is being shown

  ComponentRef<TEdit> FedConName;
  ComponentRef<TGroupBox> FgbDateFields;
  ComponentRef<TComboBox> Fcbodatecondition;
  ComponentRef<TPanel> FpnSp, FpnEdit;
  ComponentRef<TCheckBox> FspDate_B, FspDate_E, FedSetDate;
  ComponentRef<TOxSpinEdit> FseSetDay_B1, FseSetDay_B2, FseSetDay_E1, FseSetDay_E2, FseSetDay1,
      FseSetDay2;
  ComponentRef<TComboBox> FcboSetDay_B1, FcboSetDay_B2, FcboSetDay_E1, FcboSetDay_E2, FcboSetDay1,
      FcboSetDay2;
  ComponentRef<TButton> FbtnOk;
};

// Runs the save dialog for the option form: [name as typed, dateNames, Replace], or
// three empty texts when it was cancelled.
Variant ShowSchemeSaveDialog(TfrmBaseGene& form, const std::string& dateNames, int frameworkNames);

}  // namespace ox
