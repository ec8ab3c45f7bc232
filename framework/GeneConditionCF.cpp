/*
 * Builds the scheme-save dialog's list of date conditions from a comma list of control names on
 * the option form. It stores one RelativeDateList entry per offered condition and keeps that entry
 * in step as the user edits the shift rows. Prepare must run first, because it sets form_, which
 * the entry methods read. Choosing a combo item loads its entry into either the begin and final
 * rows or the single row, and later row changes rewrite that entry. btnOkClick checks the name
 * with the server, and ShowSchemeSaveDialog wraps the whole exchange in a variant array.
 */
#include "framework/GeneConditionCF.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "controls/DBLabel.h"
#include "controls/SelectPnl.h"
#include "framework/BaseGene.h"
#include "framework/DateFields.h"
#include "lib/LibStrs.h"
#include "lib/LibVCLs.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"

namespace ox {

namespace form_resources {
extern const std::string_view GeneConditionCF;  // GeneConditionCF.dfm
}  // namespace form_resources

namespace {

// Entries are cut at this one-character separator. Field 1 is "0" for a range entry, and field 2
// is the control name, which is how IsRangeEntry and RowChange read them.
const std::string kFieldSep(1, '\x03');

// The labels of the descriptions [label, control] naming the control.
std::vector<std::string> DescriptionLabels(const Variant& descs, const std::string& control) {
  std::vector<std::string> labels;
  // A non-array descs gives no labels. Items that are not arrays or hold fewer than two values are
  // skipped, so a control named by two descriptions gets two labels.
  if (!descs.isArray()) return labels;
  for (int i = VarArrayLowBound(descs, 1); i <= VarArrayHighBound(descs, 1); ++i) {
    const Variant& desc = descs[i];
    if (desc.isArray() && VarArrayHighBound(desc, 1) >= 1 && VarToStr(desc[1]) == control)
      labels.push_back(VarToStr(desc[0]));
  }
  return labels;
}

// What an edit is called when no description names it: its caption, else the text of
// a label of the form that points at it, else its name.
std::string EditLabel(const TfrmBaseGene& form, const TComponent& edit) {
  // A Caption property wins even when it is empty. Only without one are the form's TDBLabel
  // components searched, and the first whose FocusControl is the edit is used.
  if (CheckPropertyExist(&edit, "Caption")) return GetStringProperty(&edit, "Caption");
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const auto* label = dynamic_cast<const TDBLabel*>(form.Components(i));
    if (label != nullptr && label->FocusControl() == &edit) return label->Caption();
  }
  return edit.Name();
}

}  // namespace

const ClassInfo& TfrmGeneCondition::StaticClassInfo() {
  using F = TfrmGeneCondition;
  // Binds each named component of the form resource to its ComponentRef field and each event name
  // to its method, with TOxForm's class info as the parent.
  static const ClassInfo info = ClassBuilder<F>("TfrmGeneCondition", &TOxForm::StaticClassInfo())
                                    .resource(form_resources::GeneConditionCF)
                                    .component("edConName", &F::FedConName)
                                    .component("gbDateFields", &F::FgbDateFields)
                                    .component("cbodatecondition", &F::Fcbodatecondition)
                                    .component("pnSp", &F::FpnSp)
                                    .component("pnEdit", &F::FpnEdit)
                                    .component("spDate_B", &F::FspDate_B)
                                    .component("spDate_E", &F::FspDate_E)
                                    .component("edSetDate", &F::FedSetDate)
                                    .component("seSetDay_B1", &F::FseSetDay_B1)
                                    .component("seSetDay_B2", &F::FseSetDay_B2)
                                    .component("seSetDay_E1", &F::FseSetDay_E1)
                                    .component("seSetDay_E2", &F::FseSetDay_E2)
                                    .component("seSetDay1", &F::FseSetDay1)
                                    .component("seSetDay2", &F::FseSetDay2)
                                    .component("cboSetDay_B1", &F::FcboSetDay_B1)
                                    .component("cboSetDay_B2", &F::FcboSetDay_B2)
                                    .component("cboSetDay_E1", &F::FcboSetDay_E1)
                                    .component("cboSetDay_E2", &F::FcboSetDay_E2)
                                    .component("cboSetDay1", &F::FcboSetDay1)
                                    .component("cboSetDay2", &F::FcboSetDay2)
                                    .component("btnOk", &F::FbtnOk)
                                    .handler<&F::FormKeyPress>("FormKeyPress")
                                    .handler<&F::cbodateconditionChange>("cbodateconditionChange")
                                    .handler<&F::RowEnter>("RowEnter")
                                    .handler<&F::RowChange>("RowChange")
                                    .handler<&F::NumberExit>("NumberExit")
                                    .handler<&F::btnOkClick>("btnOkClick")
                                    .build();
  return info;
}

TfrmGeneCondition::TfrmGeneCondition(TComponent* owner) : TOxForm(owner) {}

// Each row bundles the checkbox that switches the shift on, the first spin, the two combos and the
// second spin, in the order RelativeDateRow takes them.
RelativeDateRow TfrmGeneCondition::BeginRow() const {
  return {FspDate_B.get(), FseSetDay_B1.get(), FcboSetDay_B1.get(), FcboSetDay_B2.get(),
          FseSetDay_B2.get()};
}
RelativeDateRow TfrmGeneCondition::FinalRow() const {
  return {FspDate_E.get(), FseSetDay_E1.get(), FcboSetDay_E1.get(), FcboSetDay_E2.get(),
          FseSetDay_E2.get()};
}
RelativeDateRow TfrmGeneCondition::SingleRow() const {
  return {FedSetDate.get(), FseSetDay1.get(), FcboSetDay1.get(), FcboSetDay2.get(),
          FseSetDay2.get()};
}

// form_ must be set before SetUpDateEnvironment, which reads the option form's entries and
// descriptions. replace_ starts false on every preparation.
void TfrmGeneCondition::Prepare(TfrmBaseGene& form, const std::string& dateNames,
                                int frameworkNames) {
  form_ = &form;
  SetCaption(form.Caption());
  ConvertTexts();
  SetUpDateEnvironment(dateNames, frameworkNames);
  replace_ = false;
}

void TfrmGeneCondition::SetUpDateEnvironment(const std::string& dateNames, int frameworkNames) {
  TComboBox& conditions = *cbodatecondition();
  TStringList& entries = form_->RelativeDateList;
  try {
    // Every row's two combos go back to their first item, so each entry built below records that
    // default rather than an earlier choice.
    for (const RelativeDateRow& row : {BeginRow(), FinalRow(), SingleRow()}) {
      row.unit->SetItemIndex(0);
      row.mode->SetItemIndex(0);
    }
    // The list is rebuilt from scratch so that its indexes stay equal to the combo's item indexes,
    // which LoadEntry and RowChange rely on.
    entries.Clear();
    conditions.Items()->Clear();
    // std::max keeps the upper bound at 1 or more when EntryCount is 0. The descriptions are asked
    // for the entries beyond BaseEntryCount.
    Variant descs = VarArrayCreate({1, std::max(form_->EntryCount, 1)});
    form_->GetParamDescriptions(descs, form_->EntryCount - form_->BaseEntryCount);
    const std::vector<std::string> names = ListEntries(dateNames);
    // The last frameworkNames names are the framework's own and are not offered. For example, 5
    // names with frameworkNames 2 offer the first 3, and a count above the number of names offers
    // nothing.
    const int offered = static_cast<int>(names.size()) - frameworkNames;
    for (int k = 0; k < offered; ++k) {
      const std::string& name = names[static_cast<std::size_t>(k)];
      TComponent* control = form_->FindComponent(name);
      // A selection panel is a date range and gives one entry. A name that is not found, or that
      // is neither a panel nor an edit, is skipped.
      if (const auto* panel = dynamic_cast<TSelectPanel*>(control)) {
        conditions.Items()->Add(panel->Caption());
        entries.Add(Entry(name, true));
      } else if (dynamic_cast<TCustomEdit*>(control) != nullptr) {
        std::vector<std::string> labels = DescriptionLabels(descs, name);
        if (labels.empty()) labels.push_back(EditLabel(*form_, *control));
        for (const std::string& label : labels) {
          conditions.Items()->Add(label);
          entries.Add(Entry(name, false));
        }
      }
    }
  } catch (const std::exception&) {
    // What was offered so far stays offered.
  }
  // With at least one entry, the first is selected and shown. With none, the date group is
  // disabled so that nothing can be edited.
  const bool any = entries.Count() > 0;
  if (any) {
    conditions.SetItemIndex(0);
    LoadEntry(0);
  }
  gbDateFields()->SetEnabled(any);
}

std::string TfrmGeneCondition::Entry(const std::string& control, bool range) const {
  return range ? RelativeDateEntry(control, {BeginRow(), FinalRow()}, "D")
               : RelativeDateEntry(control, {SingleRow()}, "D");
}

// Indexes outside the list count as single entries, not ranges.
bool TfrmGeneCondition::IsRangeEntry(int index) const {
  const TStringList& entries = form_->RelativeDateList;
  return index >= 0 && index < entries.Count() &&
         GetToken(entries.Strings(index), kFieldSep, 1) == "0";
}

void TfrmGeneCondition::LoadEntry(int index) {
  const TStringList& entries = form_->RelativeDateList;
  if (index < 0 || index >= entries.Count()) return;
  const std::vector<std::string> f = EntryFields(entries.Strings(index));
  const bool range = IsRangeEntry(index);
  // loading_ stays set while the rows are filled, so RowChange ignores the change events these
  // writes raise. It is cleared on both normal and thrown exits.
  loading_ = true;
  try {
    // Only one panel shows: the range panel for a selection-panel entry, the edit panel for a
    // single date.
    pnSp()->SetVisible(range);
    pnEdit()->SetVisible(!range);
    if (range) {
      BeginRow().Load(f, 3);
      FinalRow().Load(f, 8);
    } else {
      SingleRow().Load(f, 3);
    }
    // Enabled states are refreshed here because RowChange skipped them while loading.
    EnableRows();
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
}

// A row is open while its box is checked; the days count only with "加/减".
void TfrmGeneCondition::EnableRows() {
  for (const RelativeDateRow& row : {BeginRow(), FinalRow(), SingleRow()}) {
    const bool open = row.changes->Checked();
    row.count->SetEnabled(open);
    row.unit->SetEnabled(open);
    row.mode->SetEnabled(open);
    row.days->SetEnabled(open && row.mode->ItemIndex() == 0);
  }
}

// ---- handlers --------------------------------------------------------------------------

void TfrmGeneCondition::FormKeyPress(TObject*, char& key) {
  // Enter is swallowed by zeroing key and moves focus forward to the next tab stop.
  if (key != '\r') return;
  key = 0;
  if (TWinControl* active = ActiveControl()) SelectNext(active, true, true);
}

void TfrmGeneCondition::cbodateconditionChange(TObject*) {
  // An ItemIndex of -1, with nothing selected, falls outside LoadEntry's range check and is
  // ignored.
  LoadEntry(cbodatecondition()->ItemIndex());
}

void TfrmGeneCondition::RowEnter(TObject*) {
  // editing_ is only ever set here, never cleared. Until some row control has been entered,
  // RowChange refreshes enabled states but leaves the entries as built at setup.
  editing_ = true;
}

void TfrmGeneCondition::RowChange(TObject*) {
  // Events fired while LoadEntry fills the rows, or before Prepare, are ignored.
  if (loading_ || form_ == nullptr) return;
  EnableRows();
  const int index = cbodatecondition()->ItemIndex();
  TStringList& entries = form_->RelativeDateList;
  if (!editing_ || index < 0 || index >= entries.Count()) return;
  // The entry is rebuilt from the rows' current state, keeping its control name from field 2 and
  // its range kind.
  entries.SetStrings(index,
                     Entry(GetToken(entries.Strings(index), kFieldSep, 2), IsRangeEntry(index)));
}

void TfrmGeneCondition::NumberExit(TObject* sender) {
  // On leaving, blank, non-numeric or zero text is reset to "0". For example, "abc" and "00"
  // become "0", while "7" stays as typed. A sender that is not a window control is ignored.
  auto* edit = dynamic_cast<TWinControl*>(sender);
  std::int64_t value = 0;
  if (edit != nullptr && (!TryStrToInt64(TrimText(edit->Text()), value) || value == 0))
    edit->SetText("0");
}

void TfrmGeneCondition::btnOkClick(TObject*) {
  // The name is kept as typed; only the emptiness check trims it.
  const std::string name = edConName()->Text();
  // Looks up the dialog's language text; with convertDefault true, the fallback is converted for
  // the UI first.
  const auto text = [this](const char* key, const char* fallback) {
    std::string found;
    GetLangText("TfrmGeneCondition", key, found, true, Gb(fallback));
    return found;
  };
  if (TrimText(name).empty()) {
    ShowMessageDlg(text("sEmptyProjName", "方案名不可空白!"), mtError, {mbOK});
    if (edConName()->CanFocus()) edConName()->SetFocus();
    return;
  }
  Variant row;
  // Asks the server whether a scheme of this name exists for this user and program. On Cancel the
  // dialog stays open with focus on the name.
  const bool exists = form_->ServerQuery("GENES", "01", false, row,
                                         VarArrayOf({name, form_->UserID, form_->ProgramCode}));
  if (exists) {
    const std::string question =
        text("sReplaceProj", "此方案名已存在！是否将原来的方案替换为此方案?");
    if (ShowMessageDlg(question, mtConfirmation, {mbOK, mbCancel}) != mrOk) {
      if (edConName()->CanFocus()) edConName()->SetFocus();
      return;
    }
    // replace_ is set only after OK, and SetModalResult then ends the modal dialog.
    replace_ = true;
  }
  SetModalResult(mrOk);
}

Variant ShowSchemeSaveDialog(TfrmBaseGene& form, const std::string& dateNames, int frameworkNames) {
  Owned<TfrmGeneCondition> dialog{CreateForm<TfrmGeneCondition>(&form)};
  dialog->Prepare(form, dateNames, frameworkNames);
  // A cancel gives three empty texts. OK needs a name that is not blank, so an empty name tells a
  // cancel apart.
  if (dialog->ShowModal() != mrOk) return VarArrayOf({"", "", ""});
  return VarArrayOf({dialog->edConName()->Text(), dateNames, dialog->Replace()});
}

}  // namespace ox
