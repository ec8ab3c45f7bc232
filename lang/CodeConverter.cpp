/*
 * Converts texts between the GB and Big5 code pages through two entry points of a loaded language
 * library, and applies that conversion to values, fonts, whole forms and message boxes.
 * TTranslator owns the library handle and its two procedures. TCodeConverter reads its code pages
 * and convert modes when it is built, and makes a translator only when the interface mode is not
 * 0; without a translator every text path returns its input. Only modes 1 and 2 change text, while
 * modes 0 to 4 each pick a font. DoTranslate walks a form's components with FormTranslator, which
 * reads and writes published properties by name through the class information.
 */
#include "lang/CodeConverter.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "controls/SelectPnl.h"
#include "lang/LanguageLibrary.h"
#include "platform/Exceptions.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/Menus.h"
#include "ui/StatusBar.h"
#include "ui/TabSet.h"
#include "ui/TreeView.h"
#include "ui/TypeInfo.h"

namespace ox {

namespace {

// Only these two modes change text. ConvertText hands back the text of any other mode unchanged.
constexpr TCodePageChangeType kBig5ToGb = 1;
constexpr TCodePageChangeType kGbToBig5 = 2;

// Six blanks make a GB dialog lay its text out a little wider.
constexpr const char* kDialogPadding = "      ";

// A face name with the charset it is set to draw with.
struct UIFont {
  const char* name;
  int charset;
};

// The font of a user-interface mode; null for a mode that keeps the font.
const UIFont* UIFontOf(TCodePageChangeType mode) {
  static constexpr UIFont kGbFont{"SimSun", GB2312_CHARSET};
  static constexpr UIFont kBig5Font{"SimSun", CHINESEBIG5_CHARSET};
  // Modes 0, 1 and 4 take the face with the GB charset, and 2 and 3 the same face with the Big5
  // charset. Any other mode leaves the font as it is.
  switch (mode) {
    case 0:
    case 1:
    case 4:
      return &kGbFont;
    case 2:
    case 3:
      return &kBig5Font;
    default:
      return nullptr;
  }
}

// The published property `name` of `object` when it is of `kind`; else null.
const PropInfo* PropertyOf(const TObject& object, std::string_view name, PropKind kind) {
  const PropInfo* prop = object.classInfo().FindProperty(name);
  // A property of the right name but another kind counts as absent.
  return prop != nullptr && prop->kind == kind ? prop : nullptr;
}

// The sub-object held by the class property `name` when it is a T; else null.
template <typename T>
T* SubObjectOf(const TObject& object, std::string_view name) {
  const PropInfo* prop = PropertyOf(object, name, PropKind::Class);
  if (prop == nullptr || !prop->getObject) return nullptr;
  // The cast gives null when the sub-object is not a T, so callers test one pointer for every way
  // of failing.
  return dynamic_cast<T*>(prop->getObject(object));
}

bool ConvertsText(TCodePageChangeType mode) {
  return mode == kBig5ToGb || mode == kGbToBig5;
}

// A text in the direction of the mode; other modes leave it.
std::string ConvertText(const TCodeConverter& converter, TCodePageChangeType mode,
                        std::string_view text) {
  if (mode == kBig5ToGb) return converter.Big5ToGB(text);
  if (mode == kGbToBig5) return converter.GBToBig5(text);
  return std::string(text);
}

FARPROC EntryPoint(HMODULE module, const char* name) {
  FARPROC entry = GetProcAddress(module, name);
  // The library is freed before throwing, because a constructor that throws never runs its
  // destructor and the handle would otherwise stay loaded.
  if (entry == nullptr) {
    FreeLibrary(module);
    throw Exception("Get Library Procedure Address Error!");
  }
  return entry;
}

}  // namespace

// ---- TTranslator ------------------------------------------------------------

TTranslator::TTranslator() : TTranslator(kLanguageLibraryName) {}

TTranslator::TTranslator(std::string_view libraryName) : module_(LoadLibrary(libraryName)) {
  // A library that fails to load throws before any entry point is looked up.
  if (module_ == nullptr) throw Exception("Load Library " + std::string(libraryName) + " Error!");
  FARPROC gbToBig5 = EntryPoint(module_, "GBtoBIG5");
  FARPROC big5ToGb = EntryPoint(module_, "BIG5toGB");
  gbToBig5_ = reinterpret_cast<ConvertProc>(gbToBig5);
  big5ToGb_ = reinterpret_cast<ConvertProc>(big5ToGb);
}

TTranslator::~TTranslator() {
  FreeLibrary(module_);
}

std::string TTranslator::GBtoBIG5(std::string_view text) const {
  return Call(gbToBig5_, text);
}

std::string TTranslator::BIG5toGB(std::string_view text) const {
  return Call(big5ToGb_, text);
}

std::string TTranslator::Call(ConvertProc entry, std::string_view text) {
  // The library's text lives until its next call: copy it at once.
  const char* converted = entry(std::string(text).c_str());
  // A null answer from the library reads as empty text.
  return converted != nullptr ? std::string(converted) : std::string();
}

// ---- TCodeConverter: configuration --------------------------------------------

const ClassInfo& TCodeConverter::StaticClassInfo() {
  using C = TCodeConverter;
  // Built once. DesignType is published as an enumeration whose default is dtClient.
  static const ClassInfo info =
      ClassBuilder<C>("TCodeConverter", &TComponent::StaticClassInfo())
          .creatable()
          .enumeration("DesignType", &C::DesignType, &C::SetDesignType, {"dtClient", "dtServer"})
          .defaultValue(dtClient)
          .build();
  return info;
}

TCodeConverter::TCodeConverter(TComponent* owner) : TComponent(owner) {
  LoadCodePages();
  // The code pages are read first because the choice depends on the interface mode just loaded.
  // With mode 0 the library is never loaded, and every conversion below, data ones included,
  // returns its input.
  if (uiConvertMode_ != 0) translator_ = std::make_unique<TTranslator>();
}

TCodeConverter::~TCodeConverter() = default;

template <typename Reader>
void TCodeConverter::TakeCodePages(const Reader& reader) {
  // Any reader that has these five fields fits, so client and server readers share one copy step.
  sysCodePage_ = reader.FSysCodePage;
  uiCodePage_ = reader.FUICodePage;
  dbCodePage_ = reader.FDBCodePage;
  uiConvertMode_ = reader.FUIConvertMode;
  dbConvertMode_ = reader.FDBConvertMode;
}

void TCodeConverter::LoadCodePages() {
  // This runs from the constructor, so it sees the design type the object starts with, not one set
  // later.
  if (designType_ == dtServer)
    TakeCodePages(TCorvaneIniS());
  else
    TakeCodePages(TCorvaneIniC());
}

// ---- TCodeConverter: values ---------------------------------------------------

Variant TCodeConverter::ConvertCodePage(TCodePageChangeType mode, const Variant& value) const {
  // Mode 0, no translator, or an empty value each give the value back unchanged.
  if (mode == 0 || !translator_ || VarIsClear(value)) return value;
  if (!value.isArray()) {
    // A single value in mode 3 or 4 comes back as it is. In modes 1 and 2 it is read as text, so a
    // number comes back as a converted string.
    if (!ConvertsText(mode)) return value;
    return Variant(ConvertText(*this, mode, value.asString()));
  }
  // The result starts as the value, and its elements are then replaced one by one.
  Variant result = value;
  VarArray& array = result.array();
  // A typed array now holds the narrow texts its numbers, dates or wide texts became.
  if (ConvertsText(mode) && array.elementType() != varVariant) array.setElementType(varString);
  // Two-dimensional arrays pass each element back through this method. One-dimensional ones
  // recurse only into nested arrays and convert the rest as text. Arrays of three or more
  // dimensions get at most the element-type change. In mode 1, the integer array [1, 2] becomes
  // the strings "1" and "2", each sent through the library.
  if (array.dimCount() == 2) {
    for (Variant& element : array.elements())
      element = ConvertCodePage(mode, element);
  } else if (array.dimCount() == 1) {
    for (Variant& element : array.elements()) {
      if (element.isArray())
        element = ConvertCodePage(mode, element);
      else if (ConvertsText(mode) && !VarIsClear(element))
        // A missing value (an unassigned or null cell) has no text to convert.
        element = Variant(ConvertText(*this, mode, element.asString()));
    }
  }
  return result;
}

Variant TCodeConverter::ConvertUIString(const Variant& value) const {
  return ConvertCodePage(uiConvertMode_, value);
}

Variant TCodeConverter::ConvertDataString(const Variant& value) const {
  return ConvertCodePage(dbConvertMode_, value);
}

Variant TCodeConverter::Recover(TCodePageChangeType mode, const Variant& value) const {
  try {
    // Recovery runs the opposite direction: a mode-1 value goes back through mode 2 and the
    // reverse. Other modes return the value unchanged.
    if (mode == kBig5ToGb) return ConvertCodePage(kGbToBig5, value);
    if (mode == kGbToBig5) return ConvertCodePage(kBig5ToGb, value);
  } catch (...) {
    // Texts on their way back to the server go as they are rather than not at all.
  }
  return value;
}

Variant TCodeConverter::RecoverUIString(const Variant& value) const {
  return Recover(uiConvertMode_, value);
}

Variant TCodeConverter::RecoverDataString(const Variant& value) const {
  return Recover(dbConvertMode_, value);
}

std::string TCodeConverter::GBToBig5(std::string_view text) const {
  // Empty text skips the library call.
  if (!translator_ || text.empty()) return std::string(text);
  return translator_->GBtoBIG5(text);
}

std::string TCodeConverter::Big5ToGB(std::string_view text) const {
  if (!translator_ || text.empty()) return std::string(text);
  return translator_->BIG5toGB(text);
}

void TCodeConverter::SetUIFont(TCodePageChangeType mode, TFont& font) const {
  const UIFont* uiFont = UIFontOf(mode);
  // A mode outside 0 to 4 leaves the font untouched.
  if (uiFont == nullptr) return;
  font.SetName(uiFont->name);
  font.SetCharset(uiFont->charset);
}

// ---- TCodeConverter: forms ----------------------------------------------------

namespace {

// Converts the components of a form in one user-interface mode.
class FormTranslator {
 public:
  // The converter is held by reference, so it must outlive the translator. DoTranslate passes
  // itself and keeps the translator on its stack.
  FormTranslator(const TCodeConverter& converter, TCodePageChangeType mode)
      : converter_(converter), mode_(mode), convertsText_(ConvertsText(mode)) {}

  // The published properties any component may have.
  void Properties(TComponent& component) const {
    // Font and TitleFont get the mode's face and charset whether or not the mode converts text.
    for (const char* name : {"Font", "TitleFont"})
      if (TFont* font = SubObjectOf<TFont>(component, name)) converter_.SetUIFont(mode_, *font);
    if (convertsText_) {
      // A combo box keeps its selected line through its new text and lines.
      auto* combo = dynamic_cast<TComboBox*>(&component);
      // The selection is read before any text is written, so KeepSelection can put it back
      // afterwards.
      const int selected = combo != nullptr ? combo->ItemIndex() : -1;
      const auto texts = ConvertedTexts(component, {"Caption", "Hint", "ButtonHint", "Text"});
      std::vector<std::pair<TStrings*, std::string>> lists;
      for (const char* name : {"Items", "Lines"})
        if (TStrings* list = SubObjectOf<TStrings>(component, name))
          lists.emplace_back(list, Text(list->Text()));
      WriteTexts(component, texts);
      for (const auto& [list, text] : lists)
        list->SetText(text);
      KeepSelection(combo, selected);
    }
    // Style changes apply in every mode that reaches here, not only the text-converting ones.
    OwnerDrawStyle(component);
    // Status panels are converted one by one through their Text.
    if (auto* panels = SubObjectOf<TStatusPanels>(component, "Panels"); panels && convertsText_) {
      for (int i = 0; i < panels->Count(); ++i) {
        auto* panel = static_cast<TStatusPanel*>(panels->Items(i));
        panel->SetText(Text(panel->Text()));
      }
    }
  }

  // What particular classes need beyond their properties.
  void ByClass(TComponent& component) const {
    if (auto* combo = dynamic_cast<TComboBox*>(&component)) {
      // A non-simple combo box ends up fixed owner-draw. This overrides the variable style
      // OwnerDrawStyle gives a drop-down, because Properties runs before ByClass.
      if (combo->Style() != TComboBoxStyle::csSimple)
        combo->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
      // A combo box with no selection gets its first line selected.
      if (combo->ItemIndex() == -1) combo->SetItemIndex(0);
    } else if (auto* menu = dynamic_cast<TMenu*>(&component)) {
      menu->SetOwnerDraw(true);
    }
    // Combo boxes and menus above are handled in every mode. List views, tab sets and select
    // panels below are handled only when text is converted.
    if (!convertsText_) return;
    if (auto* view = dynamic_cast<TListView*>(&component)) {
      ListView(*view);
    } else if (auto* tabs = dynamic_cast<TTabSet*>(&component)) {
      const int index = tabs->TabIndex();
      tabs->Tabs()->SetText(Text(tabs->Tabs()->Text()));
      // The tab index is set again only when replacing the tab texts moved it.
      if (tabs->TabIndex() != index) tabs->SetTabIndex(index);
    } else if (auto* panel = dynamic_cast<TSelectPanel*>(&component)) {
      for (TStrings* lines : {panel->ChildHints(), panel->BeginWords(), panel->FinalWords()})
        Lines(*lines);
      panel->SetHintWord(Text(panel->HintWord()));
      ListView(*panel->ListBox());
    }
  }

  // The data a component shows: tree nodes and grid cells.
  void Contents(TComponent& component) const {
    // DoTranslate calls this only when asked for contents, and modes 3 and 4 still stop here.
    if (!convertsText_) return;
    if (auto* tree = dynamic_cast<TTreeView*>(&component)) {
      for (int i = 0; i < tree->Items()->Count(); ++i) {
        TTreeNode* node = tree->Items()->Item(i);
        node->SetText(Text(node->Text()));
      }
    } else if (auto* grid = dynamic_cast<TStringGrid*>(&component)) {
      // Every cell from (0, 0) is converted: a grid of 3 rows and 4 columns gets 12 calls.
      for (int row = 0; row < grid->RowCount(); ++row)
        for (int col = 0; col < grid->ColCount(); ++col)
          grid->SetCells(col, row, Text(grid->Cells(col, row)));
    }
  }

  // Text properties of the form itself.
  void TextProperties(TObject& object, std::initializer_list<const char*> names) const {
    WriteTexts(object, ConvertedTexts(object, names));
  }

 private:
  // Several names may stand for one value (a control's Caption is its Text, a memo's
  // Lines are its Text too): every value is converted before any is written back, so
  // none is converted twice.
  using ConvertedText = std::pair<const PropInfo*, std::string>;
  std::vector<ConvertedText> ConvertedTexts(const TObject& object,
                                            std::initializer_list<const char*> names) const {
    std::vector<ConvertedText> converted;
    for (const char* name : names) {
      const PropInfo* prop = PropertyOf(object, name, PropKind::String);
      // Only string properties that have a setter are taken, so a read-only text is neither
      // converted nor written.
      if (prop != nullptr && prop->set)
        converted.emplace_back(prop, Text(prop->get(object).asString()));
    }
    return converted;
  }
  static void WriteTexts(TObject& object, const std::vector<ConvertedText>& texts) {
    for (const auto& [prop, text] : texts)
      prop->set(object, Variant(text));
  }

  std::string Text(std::string_view text) const { return ConvertText(converter_, mode_, text); }

  void Lines(TStrings& lines) const {
    // The line rewrites are bracketed by BeginUpdate and EndUpdate, so the list reports one change
    // rather than one per line.
    lines.BeginUpdate();
    for (int i = 0; i < lines.Count(); ++i)
      lines.SetStrings(i, Text(lines.Strings(i)));
    lines.EndUpdate();
  }

  static void KeepSelection(TComboBox* combo, int selected) {
    // An empty list, or an index that is already right, leaves the combo box alone.
    if (combo != nullptr && combo->Items()->Count() > 0 && combo->ItemIndex() != selected)
      combo->SetItemIndex(selected);
  }

  // Standard combo and list boxes become owner-drawn, so they draw in the form's font.
  static void OwnerDrawStyle(TComponent& component) {
    const PropInfo* prop = PropertyOf(component, "Style", PropKind::Enumeration);
    if (prop == nullptr || !prop->set) return;
    const int style = prop->get(component).asInteger();
    // Comparing the enumeration's name list tells a combo-box Style from a list-box Style without
    // knowing the component's class.
    if (prop->names == ComboBoxStyleNames()) {
      auto* combo = dynamic_cast<TComboBox*>(&component);
      const int selected = combo != nullptr ? combo->ItemIndex() : -1;
      // Drop-down becomes variable owner-draw and drop-down-list becomes fixed owner-draw. Simple
      // and already owner-drawn combo boxes keep their style.
      if (style == static_cast<int>(TComboBoxStyle::csDropDown))
        prop->set(component, static_cast<int>(TComboBoxStyle::csOwnerDrawVariable));
      else if (style == static_cast<int>(TComboBoxStyle::csDropDownList))
        prop->set(component, static_cast<int>(TComboBoxStyle::csOwnerDrawFixed));
      KeepSelection(combo, selected);
    } else if (prop->names == ListBoxStyleNames() &&
               style == static_cast<int>(TListBoxStyle::lbStandard)) {
      // Only a standard list box changes; list boxes of other styles keep theirs.
      prop->set(component, static_cast<int>(TListBoxStyle::lbOwnerDrawFixed));
    }
  }

  void ListView(TListView& view) const {
    // Column captions come first, then each item's caption and its sub-item lines.
    for (int i = 0; i < view.Columns()->Count(); ++i) {
      TListColumn* column = view.Column(i);
      column->SetCaption(Text(column->Caption()));
    }
    for (int i = 0; i < view.Items()->Count(); ++i) {
      TListItem* item = view.Items()->Item(i);
      item->SetCaption(Text(item->Caption()));
      Lines(*item->SubItems());
    }
  }

  const TCodeConverter& converter_;
  TCodePageChangeType mode_;
  bool convertsText_;
};

}  // namespace

void TCodeConverter::DoTranslate(TForm& form, std::string_view /*selection*/,
                                 bool convertContents) {
  // Nothing fills a per-component selection, so every component is converted.
  if (!translator_) return;
  // Under system code page 950 the form caption is then converted from GB to Big5, whatever the
  // mode.
  const FormTranslator translator(*this, uiConvertMode_);
  // The window caption is drawn in the system's code page.
  if (sysCodePage_ == "950") form.SetCaption(GBToBig5(form.Caption()));
  // Only Hint and ButtonHint of the form itself pass through the mode's conversion.
  translator.TextProperties(form, {"Hint", "ButtonHint"});
  // The screen-wide icon, hint and menu fonts take the mode's font as well.
  for (TFont* font : {Screen().IconFont(), Screen().HintFont(), Screen().MenuFont()})
    SetUIFont(uiConvertMode_, *font);
  // The hint window takes the new hint font when it is made again.
  Application().SetShowHint(false);
  // Hints are switched off and straight back on so the hint window is made again.
  Application().SetShowHint(true);
  if (uiConvertMode_ == 0) return;
  // Only components the form owns are visited. Each gets its properties, then its class-specific
  // work, then its contents when asked.
  for (int i = 0; i < form.ComponentCount(); ++i) {
    TComponent& component = *form.Components(i);
    translator.Properties(component);
    translator.ByClass(component);
    if (convertContents) translator.Contents(component);
  }
}

// ---- TCodeConverter: message boxes -------------------------------------------

int TCodeConverter::MessageDialog(const std::string& text, TMsgDlgType type,
                                  TMsgDlgButtons buttons) {
  // Empty text shows nothing and answers 0.
  if (text.empty()) return 0;
  // A GB code page for either the interface or the system adds the six-blank padding to the text.
  const bool gb = uiCodePage_ == "936" || sysCodePage_ == "936";
  MessageBoxRequest request =
      CreateMessageRequest(gb ? text + kDialogPadding : text, type, buttons);
  // Only a form owner supplies the caption, and a minimized one is restored first.
  if (auto* form = dynamic_cast<TCustomForm*>(Owner())) {
    if (form->WindowState() == TWindowState::wsMinimized)
      form->SetWindowState(TWindowState::wsNormal);
    request.caption = form->Caption();
  }
  // The box takes the interface mode's font. A mode without one keeps the request's font.
  if (const UIFont* uiFont = UIFontOf(uiConvertMode_)) {
    request.font.name = uiFont->name;
    request.font.charset = uiFont->charset;
  }
  // The answer is whatever the message request returns.
  return ShowMessageRequest(request);
}

}  // namespace ox
