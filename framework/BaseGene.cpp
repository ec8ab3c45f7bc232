/*
 * The base form for a report's option window, driven by a host program. FormCreate resets the
 * form's state, clears every ImeName, makes F2 buttons flat and hooks text conversion onto client
 * data set string and memo fields. InitForm reads the host's parameter array (user, company,
 * database, host window, a fifth value), derives the program code from the module path, checks it
 * against the form name and connects to the server; any failure posts a close. HostRun then takes
 * the run values, checks or applies them, and either runs a host command or clicks OK. Key
 * handlers move through cells, controls and pages, and open help and lookups.
 */
#include "framework/BaseGene.h"

#include <algorithm>

#include "controls/OxRadioGroup.h"
#include "controls/SelectPnl.h"
#include "framework/FrameworkClasses.h"
#include "lib/LibStrs.h"
#include "lib/LibVCLs.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Machine.h"
#include "platform/WinPath.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/ListView.h"
#include "ui/Memo.h"

namespace ox {

namespace form_resources {
extern const std::string_view BaseGene;  // BaseGene.dfm
}  // namespace form_resources

namespace {

// The run value names only controls that carry a value.
bool CarriesValue(const TComponent* component) {
  // A name that FindComponent could not resolve arrives as null and fails the check.
  if (component == nullptr) return false;
  if (dynamic_cast<const TSelectPanel*>(component) != nullptr) return true;
  if (dynamic_cast<const TComboBox*>(component) != nullptr) return true;
  // Any one of these published properties is enough; a component with none of them does not count.
  for (const char* property : {"ItemIndex", "Checked", "Text", "Lines"})
    if (CheckPropertyExist(component, property)) return true;
  return false;
}

// Enter in a grid: the next column, or the first column of the next row (a new row
// after the last).
void NextCell(TCustomGrid& grid) {
  // Example: ColCount 5 and Col 2 give Col 3. At the last column the row moves down, and on the
  // last row the grid first grows by one so SetRow has a row to move to.
  if (grid.Col() < grid.ColCount() - 1) {
    grid.SetCol(grid.Col() + 1);
    return;
  }
  if (grid.Row() == grid.RowCount() - 1) grid.SetRowCount(grid.RowCount() + 1);
  grid.SetRow(grid.Row() + 1);
  // Starting at FixedCols skips the fixed columns.
  grid.SetCol(grid.FixedCols());
}

// The caption: the program, the edition text of product 5, the company in brackets.
std::string FormCaption(const TfrmBaseGene& form, const std::string& program) {
  std::string caption = program;
  // Only product 5 gets the edition text; InitEnvironment sets ProductID, and 3 when the host
  // gives none.
  if (form.ProductID == 5) {
    std::string edition;
    form.GetLangText("TfrmBaseGene", "sPublicVer", edition, true, Gb("-普及版"));
    caption += edition;
  }
  // Example: program "X", edition "E", company "C" give "XE[C]".
  return caption + "[" + form.CompanyTitle + "]";
}

// On a Big5 system the program's name, read in GB, is shown in Big5 once the form's
// texts are converted; the executable says what it is.
void CaptionInBig5(TfrmBaseGene& form) {
  std::string codePage;
  form.GetCodePage(codePage);
  const TCodeConverter* converter = form.OxConverter();
  // Only code page 950 with a converter present changes the caption.
  if (codePage != "950" || converter == nullptr) return;
  // ProgramCaption is rewritten in place, so later captions built from it, as in FormShow, are in
  // Big5 too.
  form.ProgramCaption = converter->GBToBig5(form.ProgramCaption);
  std::string program = form.ProgramCaption;
  // The executable suffix goes only into this caption, never into ProgramCaption.
  if (!form.IsDllBuild()) {
    std::string exe;
    form.GetLangText("TfrmBaseGene", "sExeVer", exe, true, Gb("[您现在运行的是Exe版本!]"));
    program += exe;
  }
  form.SetCaption(FormCaption(form, program));
}

}  // namespace

const ClassInfo& TfrmBaseGene::StaticClassInfo() {
  using F = TfrmBaseGene;
  // Built once. It binds the resource's component names to the fields and its handler names to the
  // methods, so each name must match the form resource exactly.
  static const ClassInfo info = ClassBuilder<F>("TfrmBaseGene", &TOxForm::StaticClassInfo())
                                    .resource(form_resources::BaseGene)
                                    .component("pgOption", &F::FpgOption)
                                    .component("btnOk", &F::FbtnOk)
                                    .component("btnCancel", &F::FbtnCancel)
                                    .component("tsOption2", &F::FtsOption2)
                                    .component("edPrintDate", &F::FedPrintDate)
                                    .component("lblToday", &F::FlblToday)
                                    .component("btnPrintDate", &F::FbtnPrintDate)
                                    .component("MainMidas", &F::FMainMidas)
                                    .component("pnlCondition", &F::FpnlCondition)
                                    .component("lstCondition", &F::FlstCondition)
                                    .component("btnInsert", &F::FbtnInsert)
                                    .component("btnOpen", &F::FbtnOpen)
                                    .component("btnDelete", &F::FbtnDelete)
                                    .component("ToolButton1", &F::FToolButton1)
                                    .component("mnList", &F::FmnList)
                                    .component("ClientDataSet1", &F::FClientDataSet1)
                                    .handler<&F::FormCreate>("FormCreate")
                                    .handler<&F::FormShow>("FormShow")
                                    .handler<&F::FormClose>("FormClose")
                                    .handler<&F::FormDestroy>("FormDestroy")
                                    .handler<&F::FormKeyDown>("FormKeyDown")
                                    .handler<&F::FormKeyPress>("FormKeyPress")
                                    .handler<&F::FormResize>("FormResize")
                                    .handler<&F::btnOkClick>("btnOkClick")
                                    .handler<&F::btnCancelClick>("btnCancelClick")
                                    .handler<&F::pgOptionChange>("pgOptionChange")
                                    .handler<&F::pgOptionChanging>("pgOptionChanging")
                                    .handler<&F::tsOption2Show>("tsOption2Show")
                                    .handler<&F::btnInsertClick>("btnInsertClick")
                                    .handler<&F::btnOpenClick>("btnOpenClick")
                                    .handler<&F::btnDeleteClick>("btnDeleteClick")
                                    .handler<&F::ToolButton1Click>("ToolButton1Click")
                                    .handler<&F::ViewIconExecute>("ViewIconExecute")
                                    .handler<&F::ViewSmallIconExecute>("ViewSmallIconExecute")
                                    .handler<&F::ViewListExecute>("ViewListExecute")
                                    .handler<&F::ViewReportExecute>("ViewReportExecute")
                                    .handler<&F::lstConditionEdited>("lstConditionEdited")
                                    .handler<&F::DateFieldEnter>("DateFieldEnter")
                                    .handler<&F::DateFieldExit>("DateFieldExit")
                                    .handler<&F::RequiredExit>("RequiredExit")
                                    .event("OnDateFieldEnter", &F::OnDateFieldEnter)
                                    .event("OnDateFieldExit", &F::OnDateFieldExit)
                                    .event("OnRequiredExit", &F::OnRequiredExit)
                                    .build();
  return info;
}

// Setup happens in FormCreate and InitForm, not here.
TfrmBaseGene::TfrmBaseGene(TComponent* owner) : TOxForm(owner) {}

TfrmBaseGene::~TfrmBaseGene() = default;

// ---- creation and initialisation ----------------------------------------------------

void TfrmBaseGene::FormCreate(TObject* sender) {
  // The base form's creation runs first.
  TOxForm::FormCreate(sender);
  Application().SetHintHidePause(500000);
  Version = "870401-0.00.00";
  CompanyID.clear();
  ProgramCode.clear();
  ProgramName.clear();
  CheckFailed = false;
  SystemPageReady = false;
  // Until FocusChanged records a control, the form stands as the last focused control.
  LastFocused = this;
  InPageChange = false;
  ShowSubmitMessage = true;
  // Runs before the host connects, on the data sets the form resource created.
  ConvertDataSets();
  for (int i = 0; i < ComponentCount(); ++i) {
    if (CheckPropertyExist(Components(i), "ImeName"))
      SetStringProperty(Components(i), "ImeName", "");
    if (auto* button = dynamic_cast<TF2Button*>(Components(i))) button->SetFlat(true);
  }
}

// Without a converter no field is hooked, and the handlers below are never installed.
void TfrmBaseGene::ConvertDataSets() {
  const TCodeConverter* converter = OxConverter();
  if (converter == nullptr) return;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* dataSet = dynamic_cast<TClientDataSet*>(Components(i));
    if (dataSet == nullptr) continue;
    // Holds back the bound controls' refresh until every display label of this data set is
    // converted.
    dataSet->DisableControls();
    for (int f = 0; f < dataSet->FieldCount(); ++f) {
      TField* field = dataSet->Fields()[f];
      field->SetDisplayLabel(VarToStr(converter->ConvertUIString(Variant(field->DisplayLabel()))));
      const bool text =
          field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftMemo;
      // Only string and memo fields with neither handler set are hooked, so a field's own handlers
      // stay in place.
      if (text && !field->OnGetText && !field->OnSetText) {
        // Shown text is converted on the way out and recovered on the way in, so the field stores
        // the unconverted form.
        field->OnGetText = MakeMethod<&TfrmBaseGene::ConvertedFieldText>(this);
        field->OnSetText = MakeMethod<&TfrmBaseGene::RecoveredFieldText>(this);
      }
    }
    dataSet->EnableControls();
  }
}

void TfrmBaseGene::ConvertedFieldText(TField* sender, std::string& text, bool) {
  // Installed only when ConvertDataSets found a converter, which this call relies on.
  text = VarToStr(OxConverter()->ConvertUIString(Variant(sender->AsString())));
}

void TfrmBaseGene::RecoveredFieldText(TField* sender, const std::string& text) {
  sender->SetAsString(VarToStr(OxConverter()->RecoverUIString(Variant(text))));
}

bool TfrmBaseGene::InitForm(const Variant& params) {
  // Once a company is set the form does not initialise again.
  if (!CompanyID.empty()) return false;
  try {
    SettingsCache.Clear();
    PageEndControls.clear();
    F2Window = Variant();
    Validator = Variant();
    Counter = Variant();
    BaseEntryCount = 1;
    Messages.Clear();
    if (TMaskEdit* edit = edPrintDate()) edit->SetText("");
    LastRunValue = Variant::Null();
    UseNames = true;
    AutoConfirm = false;

    // A non-array gives -1, so every index check below fails and every value is left empty.
    const int high = params.isArray() ? VarArrayHighBound(params, 1) : -1;
    // Entry 3 carries the host window handle as an integer.
    HostWindow = high > 2 ? reinterpret_cast<HWND>(params[3].asInt64()) : nullptr;
    // With fewer than five entries the error is shown and a close posted, but initialisation still
    // goes on with what is there.
    if (high < 4) {
      ShowMessageCode("E;000038");
      PostClose();
    } else {
      HostParam4 = params[4];
    }
    Hide();
    // Missing entries leave empty strings.
    UserID = high >= 0 ? params[0].asString() : std::string();
    CompanyID = high >= 1 ? params[1].asString() : std::string();
    DbName = high >= 2 ? params[2].asString() : std::string();
    // InitEnvironment sets ProgramCode from the module path, so the name check must come after it.
    InitEnvironment();

    // "frmMVAR52" names program "MVA...": characters 4 to 6 against 1 to 3.
    const std::string formPart =
        UpperAscii(Name().substr(std::min<std::size_t>(3, Name().size()), 3));
    // A mismatch posts a close and still returns true; only a connection failure or an exception
    // returns false.
    if (formPart != UpperAscii(ProgramCode.substr(0, 3))) {
      ShowMessageCode("E;000036");
      PostClose();
      return true;
    }
    // The connection is closed before it is set up again.
    if (TSocketConnection* connection = MainMidas()) connection->Close();
    bool connected = LoadServerAddress();
    if (connected) {
      if (TSocketConnection* connection = MainMidas()) {
        SetupConnection(*connection);
        // A connection that names no server reaches none.
        connected = !connection->ServerName().empty() && ConnectServer();
      }
    }
    if (!connected) {
      ShowMessageCode("E;000006");
      PostClose();
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    AddMessageText(error.what());
    return false;
  }
}

void TfrmBaseGene::InitEnvironment() {
  SaveColors(*this);
  // The host objects must be connected before the OleCalls below query them.
  ConnectHostObjects();
  try {
    // A host that cannot answer counts as version type 0.
    HostVersionType = OleCall(HostObject, "VersionType", {}).asInteger();
  } catch (const std::exception&) {
    HostVersionType = 0;
  }
  try {
    // A missing host answers nothing, which is no product either.
    const Variant product = OleCall(HostObject, "ProductID", {});
    ProductID = product.isEmpty() ? 3 : static_cast<unsigned>(product.asInteger());
  } catch (const std::exception&) {
    ProductID = 3;
  }
  // InitProgram sets ProgramCode before the F2 window is connected.
  InitProgram();
  ConnectF2Window();
}

void TfrmBaseGene::InitProgram() {
  SetDateFieldNames("edPrintDate");
  JobKind = "R";
  HeaderCount = 9;
  // "...\MVAR52C.so": the name without extension, less the library's trailing "C" (less
  // two characters for the executable), at least six characters.
  const std::string name = ExtractFileName(ChangeFileExt(ModulePath, ""));
  const std::size_t drop = IsDllBuild() ? 1 : 2;
  const std::size_t length = std::max<std::size_t>(name.size() > drop ? name.size() - drop : 0,
                                                   std::min<std::size_t>(6, name.size()));
  // SetProgramCode upper-cases the code and reads the program master.
  SetProgramCode(name.substr(0, length));
  F2Flags = 0;
  // Starts the entry count from the base count.
  AddEntries(0);
}

void TfrmBaseGene::SetModulePath(const std::string& path) {
  ModulePath = path;
  if (!IsDllBuild()) {
    // Five entries, so InitForm sees high bound 4; entry 3 is 0, leaving HostWindow null.
    const Variant params = VarArrayOf({kTestUserID, kTestCompany, kTestCompany, 0, Variant()});
    InitForm(params);
  }
}

bool TfrmBaseGene::IsDllBuild() const {
  // The extension is compared upper-cased, so ".so", ".SO" and ".dll" all count.
  const std::string extension = UpperAscii(ExtractFileExt(ModulePath));
  return extension == ".SO" || extension == ".DLL";
}

void TfrmBaseGene::SetProgramCode(const std::string& code) {
  ProgramCode = UpperAscii(code);
  // Example: "MVAR52" gives "MVAR52S.Class1".
  ServerProgID = ProgramCode + "S.Class1";
  ReadProgramMaster();
  // ProgramCaption takes ProgramName only after ReadProgramMaster has run.
  ProgramCaption = ProgramName;
}

void TfrmBaseGene::AddEntries(int count) {
  // Example: with BaseEntryCount 1 and EntryCount 1, AddEntries(3) gives 4; with EntryCount then
  // 4, AddEntries(2) gives 2, because the base is no longer added.
  EntryCount = count + (BaseEntryCount < EntryCount ? 0 : BaseEntryCount);
}

void TfrmBaseGene::PostClose() {
  // Posted rather than sent, so the close comes after the current handler returns, and code after
  // PostClose still runs.
  PostMessage(Handle(), WM_CLOSE, 0, 0);
}

// ---- running on the host's request ---------------------------------------------------

bool TfrmBaseGene::ApplyHostValues(const Variant&) {
  // By default values given by position are not applied; false keeps AutoConfirm off.
  return false;
}

bool TfrmBaseGene::HostCommand(int) {
  return true;
}

// The first element holds the name list. Each entry needs at least two elements, with element 1
// naming a component that carries a value. An empty name list passes.
bool TfrmBaseGene::ValuesNameControls(const Variant& values) {
  const Variant& names = values[VarArrayLowBound(values, 1)];
  if (!names.isArray()) return false;
  for (int i = VarArrayLowBound(names, 1); i <= VarArrayHighBound(names, 1); ++i) {
    const Variant& entry = names[i];
    if (!entry.isArray() || VarArrayHighBound(entry, 1) < 1) return false;
    if (!CarriesValue(FindComponent(entry[1].asString()))) return false;
  }
  return true;
}

void TfrmBaseGene::HostRun(const Variant& runPair) {
  // Expects the pair's element 1 to be [mode, [useNames, values]].
  const Variant value =
      runPair.isArray() && VarArrayHighBound(runPair, 1) >= 1 ? runPair[1] : Variant();
  // Kept even when it is not an array.
  LastRunValue = value;
  if (!value.isArray() || VarArrayHighBound(value, 1) < 0) return;
  const int mode = value[0].asInteger();
  // Only modes 0 and 1 show the submit message.
  ShowSubmitMessage = mode == 0 || mode == 1;
  AutoConfirm = false;
  bool ok = false;
  if (VarArrayHighBound(value, 1) >= 1 && value[1].isArray() &&
      VarArrayHighBound(value[1], 1) >= 1) {
    UseNames = value[1][0].asBoolean();
    const Variant& values = value[1][1];
    if (values.isArray() && VarArrayHighBound(values, 1) >= VarArrayLowBound(values, 1)) {
      if (UseNames) {
        ok = ValuesNameControls(values);
        if (!ok) ShowMessageCode("W;000014");
      } else {
        ok = ApplyHostValues(values);
      }
    }
    // Example: mode 1 with valid names confirms automatically; mode 0 never does.
    AutoConfirm = ok && mode != 0;
  }
  // Texts are converted only once, and the Big5 caption follows that conversion.
  if (!Converted()) {
    ConvertTexts();
    CaptionInBig5(*this);
  }
  // A mode above 2 goes to HostCommand instead of OK; with a failed check it falls to the
  // auto-confirm test, which is then false.
  if (mode > 2 && ok)
    HostCommand(mode);
  else if (AutoConfirm && btnOk() != nullptr)
    btnOk()->Click();
}

// ---- showing, closing, keys -----------------------------------------------------------

void TfrmBaseGene::FormShow(TObject* sender) {
  TOxForm::FormShow(sender);
  SetCaption(FormCaption(*this, ProgramCaption));
  // The change handler is called directly so the first page's first control gets the focus.
  if (TExtPageControl* pages = pgOption(); pages != nullptr && pages->PageCount() > 0) {
    pages->SetActivePageIndex(0);
    pgOptionChange(pages);
  }
  ConvertTexts();
  PrepareSchemeList();
  try {
    // Runs after PrepareSchemeList has built the list's columns.
    LoadSchemeList();
  } catch (const std::exception&) {
    // A server that keeps no schemes leaves the list empty; the form still shows.
  }
}

void TfrmBaseGene::PrepareSchemeList() {
  TListView* list = lstCondition();
  if (list == nullptr) return;
  TListColumns& columns = *list->Columns();
  // Columns are rebuilt on every show, so they never pile up.
  columns.Clear();
  const auto add = [&](const char* key, const std::string& text, TAlignment alignment) {
    std::string caption;
    GetLangText("TfrmBaseGene", key, caption, true, text);
    TListColumn* column = columns.Add();
    column->SetCaption(caption);
    column->SetAutoSize(true);
    column->SetAlignment(alignment);
  };
  // The scheme name column is right-justified and the time column left-justified.
  add("sProjectName", Gb("方案名称"), TAlignment::taRightJustify);
  add("sCreateTime", Gb("创建时间"), TAlignment::taLeftJustify);
}

void TfrmBaseGene::FormClose(TObject*, TCloseAction& action) {
  // caFree frees the form when it closes.
  action = TCloseAction::caFree;
}

void TfrmBaseGene::FormDestroy(TObject*) {
  PageEndControls.clear();
  SettingsCache.Clear();
  F2Window = Variant();
  Validator = Variant();
  Counter = Variant();
  // A local server's connection stays open.
  if (!LocalServer) {
    if (TSocketConnection* connection = MainMidas()) connection->Close();
  }
  AppServer = Variant();
  HostObject = Variant();
}

void TfrmBaseGene::FormResize(TObject*) {
  if (HostWindow != nullptr) UpdateWindow(HostWindow);
}

void TfrmBaseGene::btnOkClick(TObject*) {}

void TfrmBaseGene::btnCancelClick(TObject*) {
  // Result code 2 is set before closing.
  ResultCode = 2;
  Close();
}

void TfrmBaseGene::FormKeyDown(TObject*, std::uint16_t& key, TShiftState shift) {
  // Masking off the other shift-state bits lets the equality tests below ignore them.
  const TShiftState modifiers = shift & (ssShift | ssCtrl | ssAlt);
  switch (key) {
    case VK_ESCAPE:
      Close();
      return;
    case VK_F1:
      ShowHelp();
      return;
    case VK_F2:
      // 113 is the F2 key code; the lookup goes to the focused control.
      F2KeyPressed(113, ActiveControl());
      return;
    case 'V':
      // Only Ctrl+Alt+V opens the module's properties; plain V is left alone.
      if (modifiers == (ssCtrl | ssAlt)) ShellExecute("properties", ModulePath);
      return;
    case VK_TAB:
      // Ctrl+Tab moves forward and Ctrl+Shift+Tab back; clearing the key stops the normal tab
      // move.
      if (modifiers == (ssCtrl | ssShift) || modifiers == ssCtrl) {
        MovePage(modifiers == ssCtrl);
        key = 0;
      }
      return;
    case VK_PRIOR:
    case VK_NEXT:
      if (modifiers == ssCtrl) {
        MovePage(key == VK_NEXT);
        key = 0;
      }
      return;
    default:
      return;
  }
}

void TfrmBaseGene::MovePage(bool forward) {
  if (TExtPageControl* pages = pgOption()) pages->SelectNextPage(forward);
}

// Enter moves on: to the next cell of a grid, the next control, or at a page-end control
// the next page; a memo keeps it in its first two lines.
void TfrmBaseGene::FormKeyPress(TObject*, char& key) {
  if (key != '\r') return;
  TWinControl* active = ActiveControl();
  if (active == nullptr) return;
  const auto* memo = dynamic_cast<const TCustomMemo*>(active);  // the caret's line counts
  // Read before the grid test, because the memo check further down needs the caret line.
  const int line = memo != nullptr ? memo->CaretPos().Y : 0;
  // A grid takes Enter for itself and never reaches the page-end test.
  if (auto* grid = dynamic_cast<TCustomGrid*>(active)) {
    key = 0;
    NextCell(*grid);
    return;
  }
  TWinControl* owner = active;
  // The final edit and the list stand for their panel; the begin edit leads to the final.
  if (auto* panel = dynamic_cast<TSelectPanel*>(active->Owner());
      panel != nullptr && (active == panel->edFinal() || active == panel->ListBox()))
    owner = panel;
  // A button in a radio group stands for its group in PageEndControls.
  if (auto* group = dynamic_cast<TOxRadioGroup*>(active->Parent())) owner = group;
  const bool pageEnd =
      std::find(PageEndControls.begin(), PageEndControls.end(), owner) != PageEndControls.end();
  if (memo != nullptr && line < 2) return;
  key = 0;
  if (!pageEnd) {
    SelectNext(active, true, true);
    return;
  }
  TExtPageControl* pages = pgOption();
  // On the last page Enter is swallowed and the focus stays put.
  if (pages != nullptr && pages->ActivePageIndex() < pages->PageCount() - 1) MovePage(true);
}

// F1: help topic from the program code ("MVAR52": "1" + "2" + "52" + "0000"; "CSTMB11":
// "8" + "3" + "11" + "0000").
bool TfrmBaseGene::ShowHelp() {
  const std::string& code = ProgramCode;
  // Codes shorter than four characters have no help topic.
  if (code.size() < 4) return false;
  char d = UpperAscii(code[3]);
  std::string topic = "1";
  // After A or M the fifth character decides the kind; a code of exactly four characters then has
  // none and fails.
  if (d == 'A' || d == 'M') {
    topic = d == 'A' ? "6" : "8";
    d = code.size() > 4 ? UpperAscii(code[4]) : '\0';
  }
  if (d == 'B')
    topic += "3";
  else if (d == 'R')
    topic += "2";
  else
    return false;
  // Takes the last two characters of the code as they are.
  topic += code.substr(code.size() - 2) + "0000";
  try {
    // Calls the host's help with the code's first three characters and the topic; a failed call
    // returns false.
    OleCall(HostObject, "CallHelp", {VarArrayOf({code.substr(0, 3), topic})});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// ---- pages and lookups ------------------------------------------------------------------

void TfrmBaseGene::SelectFirstControl() {
  TExtPageControl* pages = pgOption();
  TTabSheet* page = pages != nullptr ? pages->ActivePage() : nullptr;
  if (page == nullptr || !Showing()) return;
  // Tab orders are tried from 0 upward, and the first focusable control of the lowest order wins;
  // an order with no control ends the search, so a gap in the tab orders stops it.
  for (int order = 0;; ++order) {
    bool any = false;
    for (TWinControl* control : page->TabOrderList()) {
      if (control->TabOrder() != order) continue;
      any = true;
      if (!control->CanFocus()) continue;
      // A select panel focuses its begin edit in range mode and its list otherwise; a target that
      // cannot take the focus still ends the search.
      if (auto* panel = dynamic_cast<TSelectPanel*>(control)) {
        TWinControl* target =
            panel->IsRangeMode() ? static_cast<TWinControl*>(panel->edBegin()) : panel->ListBox();
        if (target->CanFocus()) target->SetFocus();
      } else {
        control->SetFocus();
      }
      return;
    }
    if (!any) return;
  }
}

void TfrmBaseGene::pgOptionChange(TObject*) {
  SelectFirstControl();
}

void TfrmBaseGene::pgOptionChanging(TObject*, bool& allowChange) {
  // InPageChange is set while the active control's exit check runs; a failed check cancels the
  // page change.
  InPageChange = true;
  if (TWinControl* active = ActiveControl()) RunExitCheck(active);
  InPageChange = false;
  allowChange = !CheckFailed;
}

void TfrmBaseGene::tsOption2Show(TObject*) {
  // The system page is set up only the first time it shows.
  if (SystemPageReady) return;
  InitSystemPage();
  SystemPageReady = true;
}

void TfrmBaseGene::InitSystemPage() {
  if (TTabSheet* page = FtsOption2.get()) {
    page->SetParentFont(true);
    page->Font()->SetSize(9);
  }
  // The form is kept at least 315 x 110.
  if (Width() < 315) SetWidth(315);
  if (Height() < 110) SetHeight(110);
  if (TDBLabel* label = FlblToday.get()) label->SetBounds(8, 12, label->Width(), label->Height());
  if (TMaskEdit* edit = edPrintDate()) edit->SetBounds(60, 8, 85, edit->Height());
  // The print date button opens its lookup for the print date edit.
  if (TF2Button* button = FbtnPrintDate.get()) button->SetF2Control(edPrintDate());
}

void TfrmBaseGene::F2KeyPressed(std::uint16_t, TWinControl* control) {
  if (control == nullptr) return;
  if (control->CanFocus() && control->Showing()) control->SetFocus();
  // Only the print date edit gets the date quick pick here.
  if (TMaskEdit* edit = edPrintDate(); edit != nullptr && control == edit) {
    const std::string picked = DateQuickPick(edit->Text());
    if (!picked.empty()) edit->SetText(picked);  // "": no lookup window
  }
}

void TfrmBaseGene::PickPhrase(TWinControl& control) {
  // User and database go by reference, with the form's handle as an integer.
  Variant user(UserID), database(DbName);
  try {
    const Variant phrase =
        OleCall(F2Window, "GetPhrase",
                {ByRef(user), ByRef(database),
                 static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(Handle()))});
    std::string text = VarToStr(phrase);
    // An empty phrase leaves the control unchanged.
    if (text.empty()) return;
    // On a converted form the phrase is recovered before it is set.
    if (Converted() && OxConverter() != nullptr)
      text = VarToStr(OxConverter()->RecoverUIString(Variant(text)));
    control.SetText(text);
  } catch (const std::exception&) {
  }
}

void TfrmBaseGene::FocusChanged(TWinControl* control) {
  TOxForm::FocusChanged(control);
  LastFocused = control;
}

bool TfrmBaseGene::DialogKey(std::uint16_t key, TShiftState shift) {
  // Escape is not handled as a dialog key, so it reaches FormKeyDown, which closes the form.
  if (key == VK_ESCAPE) return false;
  return TOxForm::DialogKey(key, shift);
}

LRESULT TfrmBaseGene::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message's lParam carries the control, which gets the same handling as an F2 press.
  if (message == WM_OPENWIN) {
    F2KeyPressed(113, reinterpret_cast<TWinControl*>(lParam));
    return 0;
  }
  return TOxForm::WindowProc(message, wParam, lParam);
}

}  // namespace ox
