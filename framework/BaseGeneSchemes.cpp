// Condition schemes: the value text of the scheme controls (saving and applying it),
// and the scheme pane that lists the user's schemes of the program on the application
// server and opens, renames, deletes and saves them.
//
// A value text has one line per entry of the control list, each ending in CR LF. A
// selection panel's line separates its fields with code 3; its rows end with code 4 and
// their columns are joined with code 1. The format has no escapes, so a value holding a
// line break, or a panel text holding code 1, 3 or 4, would spill into the lines and
// fields after it: those characters are saved as blanks instead, which keeps every other
// value and scheme whole.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "controls/SelectPnl.h"
#include "framework/BaseGene.h"
#include "framework/DateFields.h"
#include "framework/GeneConditionCF.h"
#include "lib/LibStrs.h"
#include "lib/LibVCLs.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "ui/ComboBox.h"

namespace ox {

namespace {

constexpr char kFieldSep = '\x03';   // between a panel line's fields
constexpr char kRowEnd = '\x04';     // after each row of a panel's list
constexpr char kColumnSep = '\x01';  // between the columns of a row
constexpr std::string_view kLineEnd = "\r\n";
// Message of the exception raised when a saved row cannot be added to a panel; ApplySchemeText
// catches it and reports failure.
constexpr const char* kParseError = "parse spSaveValue error";
// Scheme names are at most this many bytes of the local code page.
constexpr std::size_t kMaxNameBytes = 20;

// The pieces of `text` cut at `sep`. The separators are control characters, which are
// never part of a double-byte character, so a plain byte search is exact.
std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Each pass takes the piece before the next separator and resumes just after it, so adjacent
  // separators give empty pieces.
  for (std::size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  // The piece after the last separator is always added: an empty text gives one empty piece, and
  // "a", code 4, "b", code 4 gives "a", "b" and a trailing empty piece.
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// The n-th field (from 1) of a split line, empty when the line has fewer.
std::string Field(const std::vector<std::string>& fields, std::size_t n) {
  // Fields count from 1, so n of 0 or past the end gives an empty string rather than failing.
  return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

// `text` with the characters that end lines (and, for panel texts, fields, rows and
// columns) written as blanks.
std::string Sanitised(std::string text, bool panelText) {
  for (char& c : text) {
    const bool lineBreak = c == '\r' || c == '\n';
    const bool structural = c == kFieldSep || c == kRowEnd || c == kColumnSep;
    // Plain values are single lines, so only line breaks are blanked; panel texts are also split
    // at codes 1, 3 and 4, so those are blanked too.
    if (lineBreak || (panelText && structural)) c = ' ';
  }
  return text;
}

// The rows of the panel's list: caption, code 1 and the sub-items joined by code 1 when
// there are any, then code 4.
std::string ListText(const TSelectPanel& panel) {
  std::string text;
  const TListItems& items = *panel.Items();
  for (int r = 0; r < items.Count(); ++r) {
    const TListItem& item = *items[r];
    text += Sanitised(item.Caption(), true);
    const TStrings& subItems = *item.SubItems();
    // A row with caption "A" and sub-items "x" and "y" becomes "A", code 1, "x", code 1, "y", code
    // 4; a row without sub-items is just "A", code 4.
    for (int c = 0; c < subItems.Count(); ++c)
      text += kColumnSep + Sanitised(subItems.Strings(c), true);
    text += kRowEnd;
  }
  return text;
}

// Clears the panel's rows and adds one row per non-empty part of a list text.
void RebuildRows(TSelectPanel& panel, const std::string& text) {
  panel.Clear();
  if (text.empty()) return;
  for (const std::string& row : Split(text, kRowEnd)) {
    // The code 4 ending the last row leaves an empty piece, skipped here, as is a row saved with
    // an empty caption and no sub-items.
    if (row.empty()) continue;
    // The columns go to the panel as caption then sub-items; a refusal raises, which
    // ApplySchemeText turns into a false result.
    if (!panel.AddItem(Split(row, kColumnSep))) throw Exception(kParseError);
  }
}

// An entry "name.property", split at its first point and trimmed; false when a part is
// empty.
bool SplitEntry(std::string_view entry, std::string& name, std::string& property) {
  // Only the first point splits, so "a.b.c" gives name "a" and property "b.c".
  const std::size_t point = entry.find('.');
  if (point == std::string_view::npos) return false;
  name = std::string(TrimText(entry.substr(0, point)));
  property = std::string(TrimText(entry.substr(point + 1)));
  return !name.empty() && !property.empty();
}

// The integer a line must hold; raises for anything else.
std::int64_t LineInteger(const std::string& line) {
  std::int64_t value = 0;
  // Surrounding blanks are allowed. The raised EConvertError ends the whole ApplySchemeText run
  // with false.
  if (!TryStrToInt64(TrimText(line), value))
    throw EConvertError("'" + line + "' is not a valid integer value");
  return value;
}

bool ReadBoolean(const std::string& text) {
  // Case is ignored but blanks are not, which matches the "True" and "False" that SchemeLine
  // writes.
  if (SameTextAscii(text, "True")) return true;
  if (SameTextAscii(text, "False")) return false;
  throw EConvertError("'" + text + "' is not a valid boolean value");
}

// A relative date: `base` shifted by the five fields of a row (changes, count, unit,
// mode, days) starting at `first`, when the row changes it.
std::string Shifted(const std::string& base, const std::vector<std::string>& f, std::size_t first) {
  // Fields first to first+4 are the flag, count, unit, mode and days. With first 3 they are fields
  // 3 to 7; with first 8 they are fields 8 to 12.
  if (Field(f, first) != "Y" || base.empty()) return base;
  const std::string count = Field(f, first + 1), unit = Field(f, first + 2);
  const std::string mode = Field(f, first + 3), days = Field(f, first + 4);
  // All of count, mode and days at "0" means no shift, so UpdateDate is not called.
  if (TrimText(count) == "0" && TrimText(mode) == "0" && TrimText(days) == "0") return base;
  return UpdateDate(base, count, unit, mode, days);
}

}  // namespace

// ---- the value text ----------------------------------------------------------------------

std::string TfrmBaseGene::DataText(const std::string& text, bool toServer) const {
  const TCodeConverter* converter = OxConverter();
  // Without a converter, texts pass both ways unchanged.
  if (converter == nullptr) return text;
  const Variant value(text);
  return VarToStr(toServer ? converter->RecoverDataString(value)
                           : converter->ConvertDataString(value));
}

std::string TfrmBaseGene::RelativeDateValue(const TComponent& control) {
  for (int i = 0; i < RelativeDateList.Count(); ++i) {
    // Each list line is split at code 3: field 1 is "0" for a panel's pair of dates, field 2 the
    // control's name, then the shift fields.
    const std::vector<std::string> f = Split(RelativeDateList.Strings(i), kFieldSep);
    if (Field(f, 2) != control.Name()) continue;
    if (Field(f, 1) == "0") {
      const auto* panel = dynamic_cast<const TSelectPanel*>(&control);
      // A type "0" line whose control is not a panel yields an empty value.
      if (panel == nullptr) return std::string();
      // Begin is shifted by fields 3 to 7 and final by fields 8 to 12, joined with code 3. After
      // "sp_Range" and code 3 this gives the three-field line ApplySchemeLine reads.
      return Shifted(NormalizeDate(panel->edBegin()->Text()), f, 3) + kFieldSep +
             Shifted(NormalizeDate(panel->edFinal()->Text()), f, 8);
    }
    // Other lines read the control's Text property, whatever property the entry named.
    return Shifted(NormalizeDate(GetStringProperty(&control, "Text")), f, 3);
  }
  // A date control with no line here is saved with an empty value.
  return std::string();
}

std::string TfrmBaseGene::SchemeLine(const std::string& entry) {
  std::string name, property;
  // A malformed entry or an unknown control still yields a line, an empty one, so later lines keep
  // their positions.
  if (!SplitEntry(entry, name, property)) return std::string();
  TComponent* control = FindComponent(name);
  if (control == nullptr) return std::string();
  const PropInfo* info = control->classInfo().FindProperty(property);
  if (info == nullptr) {
    const auto* combo = dynamic_cast<const TComboBox*>(control);
    // A combo box entry naming no existing property saves the item index. Any other unknown
    // property saves an empty line.
    return combo != nullptr ? std::to_string(combo->ItemIndex()) : std::string();
  }
  const bool date = ListNames(DateFieldNames, name);
  if (const auto* panel = dynamic_cast<const TSelectPanel*>(control)) {
    const std::string range = Sanitised(panel->edBegin()->Text(), true) + kFieldSep +
                              Sanitised(panel->edFinal()->Text(), true);
    switch (panel->Style()) {
      case TSelectStyle::sp_Range:
        // A date range is saved as normalised and possibly shifted dates; any other range saves
        // the two texts with code 1, 3 and 4 blanked.
        return "sp_Range" + std::string(1, kFieldSep) + (date ? RelativeDateValue(*panel) : range);
      case TSelectStyle::sp_Discrete:
        return "sp_Discrete" + std::string(1, kFieldSep) + ListText(*panel);
      case TSelectStyle::sp_UserChoice:
        // The false text is split into two literals because "\x03False" would read "Fa" as further
        // hex digits of the escape; "True" starts with no hex digit.
        return panel->UserChoice() ? "sp_UserChoice\x03True\x03" + range
                                   : "sp_UserChoice\x03"
                                     "False\x03" +
                                         ListText(*panel);
    }
    // A style outside the three handled ones saves an empty line.
    return std::string();
  }
  switch (info->kind) {
    case PropKind::Integer:
    case PropKind::Char:
    case PropKind::Set:
      return std::to_string(GetOrdinalProperty(control, property));
    case PropKind::Boolean:
      return GetOrdinalProperty(control, property) != 0 ? "True" : "False";
    case PropKind::Enumeration: {
      const auto value = static_cast<std::size_t>(GetOrdinalProperty(control, property));
      // Enumerations are saved by name, so an ordinal beyond the known names saves an empty line.
      return value < info->names.size() ? info->names[value] : std::string();
    }
    case PropKind::Float:
      return FloatToStr(info->get(*control).asDouble());
    case PropKind::String:
      // Dates go through RelativeDateValue, so they are saved normalised and possibly shifted.
      // Year-month texts are normalised, and only other strings are blanked.
      if (date) return RelativeDateValue(*control);
      if (ListNames(YearMonthFieldNames, name))
        return NormalizeYearMonth(GetStringProperty(control, property));
      return Sanitised(GetStringProperty(control, property), false);
    default:
      return std::string();
  }
}

std::string TfrmBaseGene::SchemeValueText(const std::string& controls) {
  std::string list = controls, text;
  while (!list.empty())
    text += SchemeLine(CutToken(list, ";")) + std::string(kLineEnd);
  return text;
}

bool TfrmBaseGene::SaveScheme(const std::string& controls, const std::string& name, bool replace) {
  // Without a server nothing is stored, which is no success.
  if (!AppServer.isObject()) return false;
  try {
    const std::string values = SchemeValueText(controls);
    // The name and values go in the server's code page; the control list is sent as it is, and the
    // day as yyyymmdd.
    Variant args = VarArrayOf({DataText(name, true), UserID, FormatDateTime("yyyymmdd", Today()),
                               ProgramCode, controls, DataText(values, true), replace});
    // The server answers an empty string on success, so any other reply, or a raised call, gives
    // false.
    return VarToStr(OleCall(AppServer, "InsertConTable", {ByRef(args)})).empty();
  } catch (const std::exception&) {
    return false;
  }
}

bool TfrmBaseGene::ApplySchemeLine(TComponent& control, const std::string& property,
                                   const std::string& line) {
  std::string separator;
  const bool date = ListNames(DateFieldNames, control.Name());
  if (auto* panel = dynamic_cast<TSelectPanel*>(&control)) {
    const std::vector<std::string> f = Split(line, kFieldSep);
    const std::string style = Field(f, 1);
    if (style == "sp_Range") {
      // Fields 2 and 3 are begin and final, as SchemeLine wrote them after "sp_Range".
      std::string begin = Field(f, 2), final = Field(f, 3);
      if (date) {
        std::string mask;
        DateEditMask(mask);
        // The mask goes on first so the reformatted dates fit it.
        panel->SetEditMask(mask);
        GetDateSeparator(separator);
        const int format = GetDateFormat();
        // TransDateIn reads the saved normalised date, and DateToString writes it in the company's
        // current format and separator.
        begin = DateToString(TransDateIn(begin), format, separator);
        final = DateToString(TransDateIn(final), format, separator);
      }
      panel->edBegin()->SetText(begin);
      panel->edFinal()->SetText(final);
    } else if (style == "sp_Discrete") {
      RebuildRows(*panel, Field(f, 2));
    } else if (style == "sp_UserChoice") {
      panel->SetUserChoice(ReadBoolean(Field(f, 2)));
      // ReadBoolean has already raised for anything but True or False. Exactly "True" restores the
      // range from fields 3 and 4; otherwise the rows come from field 3, mirroring SchemeLine.
      if (Field(f, 2) != "True") {
        RebuildRows(*panel, Field(f, 3));
      } else {
        panel->edBegin()->SetText(Field(f, 3));
        panel->edFinal()->SetText(Field(f, 4));
      }
    }
    // Panels return here, so AfterApplyValue never runs for them, and an unknown style leaves the
    // panel unchanged.
    return true;
  }
  const PropInfo* info = control.classInfo().FindProperty(property);
  if (info == nullptr) {
    auto* combo = dynamic_cast<TComboBox*>(&control);
    // An entry naming no property on a non-combo is skipped without failing.
    if (combo == nullptr) return true;
    combo->SetItemIndex(static_cast<int>(LineInteger(line)));
    AfterApplyValue(&control, line);
    return true;
  }
  switch (info->kind) {
    case PropKind::Integer:
    case PropKind::Char:
    case PropKind::Set:
      SetOrdinalProperty(&control, property, static_cast<int>(LineInteger(line)));
      break;
    case PropKind::Boolean:
      SetOrdinalProperty(&control, property, ReadBoolean(line) ? 1 : 0);
      break;
    case PropKind::Enumeration: {
      const auto& names = info->names;
      const auto found = std::find_if(names.begin(), names.end(),
                                      [&](const std::string& n) { return SameTextAscii(n, line); });
      // The saved name is matched without regard to case, and its position in the names list is
      // the ordinal set.
      if (found == names.end()) throw EConvertError("'" + line + "' is no value of " + property);
      SetOrdinalProperty(&control, property, static_cast<int>(found - names.begin()));
      break;
    }
    case PropKind::Float: {
      double value = 0;
      if (!TryStrToFloat(TrimText(line), value))
        throw EConvertError("'" + line + "' is not a valid floating point value");
      info->set(control, Variant(value));
      break;
    }
    case PropKind::String: {
      // A name in both lists is treated as a date.
      const bool yearMonth = !date && ListNames(YearMonthFieldNames, control.Name());
      std::string text = line;
      if (date || yearMonth) {
        std::string mask;
        if (date)
          DateEditMask(mask);
        else
          YearMonthEditMask(mask);
        // The mask is set only on controls that have an EditMask property; the converted text goes
        // on regardless.
        if (CheckPropertyExist(&control, "EditMask")) SetStringProperty(&control, "EditMask", mask);
        GetDateSeparator(separator);
        const int format = GetDateFormat();
        // A year-month gets "01" appended so TransDateIn reads a whole date, as
        // CheckYearMonthField does when it checks one.
        text = date ? DateToString(TransDateIn(line), format, separator)
                    : MonthToString(TransDateIn(line + "01"), format, separator);
      }
      SetStringProperty(&control, property, text);
      break;
    }
    default:
      return false;
  }
  // The hook gets the saved line, not the reformatted text that was set.
  AfterApplyValue(&control, line);
  return true;
}

bool TfrmBaseGene::ApplySchemeText(const std::string& controls, const std::string& values) {
  std::string list = controls, text = values;
  try {
    while (!list.empty()) {
      const std::string entry = CutToken(list, ";");
      // The line is cut before the entry is checked, so a skipped entry still uses up its line and
      // later entries stay paired with theirs.
      const std::string line = CutToken(text, kLineEnd);
      std::string name, property;
      if (!SplitEntry(entry, name, property)) continue;
      TComponent* control = FindComponent(name);
      if (control == nullptr) continue;
      // BeforeApplyValue gets each line before it is applied, even one ApplySchemeLine then
      // ignores.
      BeforeApplyValue(control, line);
      if (!ApplySchemeLine(*control, property, line)) return true;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- the scheme pane -----------------------------------------------------------------------

bool TfrmBaseGene::LoadSchemeList() {
  TListView* list = lstCondition();
  TClientDataSet* data = ClientDataSet1();
  if (!AppServer.isObject() || list == nullptr || data == nullptr) return false;
  TListItems& items = *list->Items();
  const TViewStyle style = list->ViewStyle();
  items.BeginUpdate();
  try {
    // The list is filled in list view and its former style restored on both paths, each path also
    // closing BeginUpdate with EndUpdate.
    list->SetViewStyle(TViewStyle::vsList);
    items.Clear();
    Variant args = VarArrayOf({UserID, ProgramCode});
    OleCall(AppServer, "LoadTable", {ByRef(args)});
    data->Close();
    // The data set is reopened after the LoadTable call and read from its first record.
    data->Open();
    data->First();
    TField* name = data->FieldByName("NCONDITION");
    TField* created = data->FieldByName("CREATE_DATE");
    for (; !data->Eof(); data->Next()) {
      TListItem* item = items.Add();
      item->SetImageIndex(0);
      item->SetCaption(DataText(name->AsString(), false));
      const TDateTime day = TransDateIn(created->AsString());
      // Names come back from the server's code page. A creation date that TransDateIn reads as 0
      // shows as an empty sub-item.
      item->SubItems()->Add(day != 0 ? FormatDateTime(Machine().shortDateFormat, day) : "");
    }
  } catch (const std::exception& error) {
    list->SetViewStyle(style);
    items.EndUpdate();
    // The error is raised again with the same text, which Reported shows in an error box.
    throw Exception(error.what());
  }
  list->SetViewStyle(style);
  items.EndUpdate();
  return true;
}

bool TfrmBaseGene::FindScheme(const std::string& name) {
  TClientDataSet* data = ClientDataSet1();
  if (data == nullptr || !data->Active()) return false;
  // The key is name in the server's code page, then user and program. A match leaves the cursor on
  // that record, which OpenSelectedScheme reads and RenameScheme edits.
  return data->FindKey({Variant(DataText(name, true)), Variant(UserID), Variant(ProgramCode)});
}

void TfrmBaseGene::OpenSelectedScheme() {
  const TListItem* item = lstCondition() != nullptr ? lstCondition()->Selected() : nullptr;
  if (item == nullptr || !FindScheme(item->Caption())) return;
  // The control list is stored as sent, so only the values are converted back from the server's
  // code page.
  const std::string controls = ClientDataSet1()->FieldByName("SCONDITION")->AsString();
  const std::string values =
      DataText(ClientDataSet1()->FieldByName("VCONDITION")->AsString(), false);
  // A failed apply shows the message, yet SchemeOpened still runs.
  if (!ApplySchemeText(controls, values)) ShowCodedMessage("R", "200235", {}, {});
  SchemeOpened();
}

void TfrmBaseGene::DeleteSelectedScheme() {
  const TListItem* item = lstCondition() != nullptr ? lstCondition()->Selected() : nullptr;
  if (item == nullptr) return;
  const std::string name = item->Caption();
  std::string question;
  GetLangText("TfrmBaseGene", "sDeleteProj", question, true, Gb("确实要删除此方案吗？"));
  if (ShowMessageBox(question + name, mtConfirmation, {mbYes, mbNo}) != mrYes) return;
  Variant args = VarArrayOf({DataText(name, true), UserID, ProgramCode});
  const std::string reply = VarToStr(OleCall(AppServer, "DeleteConTable", {ByRef(args)}));
  // Any reply text is an error, raised for Reported to show; the list reloads only after a delete
  // that succeeds.
  if (!reply.empty()) throw Exception(reply);
  LoadSchemeList();
}

void TfrmBaseGene::RenameScheme(TListItem* item, std::string& name) {
  const std::string old = item->Caption();
  const auto refuse = [&](const char* key, const char* text) {
    std::string message;
    GetLangText("TfrmBaseGene", key, message, true, Gb(text));
    ShowMessageBox(message, mtError, {mbOK});
    // Each refusal sets the edited text back to the old name, so the list keeps the old caption.
    name = old;
  };
  if (TrimText(name).empty()) return refuse("sProjNameEmpty", "方案名不可空白!");
  // The limit counts bytes, so a double-byte character uses two of the 20.
  if (name.size() > kMaxNameBytes) return refuse("sProjNameError", "方案名长度不可大于20!");
  const TListItems& items = *item->Owner();
  for (int i = 0; i < items.Count(); ++i)
    if (items[i] != item && items[i]->Caption() == name)
      return refuse("sProjNameExist", "此方案名称已经存在！");
  // An unchanged name sends nothing to the server.
  if (name == old) return;
  Variant from = VarArrayOf({DataText(old, true), UserID, ProgramCode});
  Variant to = VarArrayOf({DataText(name, true), UserID, ProgramCode});
  const std::string reply = VarToStr(OleCall(AppServer, "ChangeConName", {ByRef(from), ByRef(to)}));
  if (!reply.empty()) {
    refuse("sFailedRename", "更改方案名失败!");
    // The person sees the refusal box, then Reported shows the server's reply as a second error.
    throw Exception(reply);
  }
  if (!FindScheme(old)) return;
  TClientDataSet& data = *ClientDataSet1();
  data.Edit();
  // The local record is renamed too, so FindScheme finds the scheme under its new name without a
  // reload.
  data.FieldByName("NCONDITION")->SetAsString(DataText(name, true));
  data.Post();
}

void TfrmBaseGene::SaveNewScheme() {
  // Moving the focus to the pane takes it from the control being edited, so that control's exit
  // check, such as DateFieldExit, runs first and sets CheckFailed.
  if (TPanel* pane = pnlCondition(); pane != nullptr && pane->Showing() && pane->CanFocus())
    pane->SetFocus();
  if (CheckFailed) return;
  const Variant answer = ShowSchemeSaveDialog(*this, DateFieldNames, 4);
  // Element 0 of the dialog's answer is the name, empty when nothing is to be saved; element 2 is
  // the replace flag.
  const std::string name = VarToStr(answer[0]);
  if (name.empty()) return;
  // The list is reloaded whether or not the save succeeded.
  SaveScheme(SchemeControls, name, answer[2].asBoolean());
  LoadSchemeList();
}

// ---- handlers ------------------------------------------------------------------------------

namespace {

// Runs a handler's work; a failure is told in an error box, as the form's general
// handling of exceptions does.
template <typename Work>
void Reported(TfrmBaseGene& form, Work work) {
  try {
    // Every pane handler runs through here, so an exception raised by its work never leaves the
    // handler.
    work();
  } catch (const std::exception& error) {
    form.ShowMessageBox(error.what(), mtError, {mbOK});
  }
}

}  // namespace

void TfrmBaseGene::btnInsertClick(TObject*) {
  Reported(*this, [this] { SaveNewScheme(); });
}

void TfrmBaseGene::btnOpenClick(TObject*) {
  Reported(*this, [this] { OpenSelectedScheme(); });
}

void TfrmBaseGene::btnDeleteClick(TObject*) {
  Reported(*this, [this] { DeleteSelectedScheme(); });
}

void TfrmBaseGene::lstConditionEdited(TObject*, TListItem* item, std::string& text) {
  if (item == nullptr) return;
  // The text is passed by reference, so a refused name comes back as the old caption.
  Reported(*this, [&] { RenameScheme(item, text); });
}

void TfrmBaseGene::SetSchemeView(int index) {
  static constexpr std::array<TViewStyle, 4> kStyles = {TViewStyle::vsIcon, TViewStyle::vsSmallIcon,
                                                        TViewStyle::vsList, TViewStyle::vsReport};
  TListView* list = lstCondition();
  if (list == nullptr) return;
  list->Items()->BeginUpdate();
  // The index must be 0 to 3, the positions of kStyles; no other value is checked.
  list->SetViewStyle(kStyles[static_cast<std::size_t>(index)]);
  list->Items()->EndUpdate();
  // The popup menu item at the same position is checked, when the menu has one there.
  if (TPopupMenu* menu = mnList(); menu != nullptr && index < menu->Items()->Count())
    menu->Items()->Items(index)->SetChecked(true);
}

void TfrmBaseGene::ViewIconExecute(TObject*) {
  SetSchemeView(0);
}
void TfrmBaseGene::ViewSmallIconExecute(TObject*) {
  SetSchemeView(1);
}
void TfrmBaseGene::ViewListExecute(TObject*) {
  SetSchemeView(2);
}
void TfrmBaseGene::ViewReportExecute(TObject*) {
  SetSchemeView(3);
}

// Each click shows the next of the four views, by the name of its handler.
void TfrmBaseGene::ToolButton1Click(TObject* sender) {
  static constexpr const char* kViews[] = {"ViewIcon", "ViewSmallIcon", "ViewList", "ViewReport"};
  TToolButton* button = ToolButton1();
  if (button == nullptr) return;
  // The tag cycles 0, 1, 2, 3, 0; a tag of 3 becomes 0 and so selects "ViewIconExecute".
  button->SetTag((button->Tag() + 1) % 4);
  const PublishedMethod* handler =
      classInfo().FindMethod(std::string(kViews[button->Tag()]) + "Execute");
  // The handler is found by its published name; when none has that name, the click changes only
  // the tag.
  if (handler != nullptr) TNotifyEvent(handler->make(this))(sender);
}

}  // namespace ox
