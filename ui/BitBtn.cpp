/*
 * Implements bitmap buttons. A Kind applies a preset caption, modal result, Default and Cancel
 * flags and glyph count, taken from a table. Reading Kind checks that those settings still match
 * the preset and reports bkCustom once any of them differs. A glyph change notice marks the glyph
 * modified and forwards it to the button peer, and so does every peer refresh. Clicking a bkClose
 * button closes the parent form, when there is one, instead of running TButton's click.
 */
#include "ui/BitBtn.h"

#include <array>

#include "ui/Forms.h"
#include "ui/Peers.h"

namespace ox {

namespace {

struct KindInfo {
  const char* caption;
  TModalResult modalResult;
};

// Indexed by TBitBtnKind.
constexpr std::array<KindInfo, 11> kKinds{{{"", mrNone},
                                           {"OK", mrOk},
                                           {"Cancel", mrCancel},
                                           {"&Help", mrNone},
                                           {"&Yes", mrYes},
                                           {"&No", mrNo},
                                           {"&Close", mrNone},
                                           {"Abort", mrAbort},
                                           {"&Retry", mrRetry},
                                           {"&Ignore", mrIgnore},
                                           {"&All", mrAll}}};

// There is no range check: kind must be one of the eleven enumerators.
const KindInfo& InfoOf(TBitBtnKind kind) {
  return kKinds[static_cast<std::size_t>(kind)];
}

bool IsDefaultKind(TBitBtnKind kind) {
  return kind == TBitBtnKind::bkOK || kind == TBitBtnKind::bkYes;
}

bool IsCancelKind(TBitBtnKind kind) {
  return kind == TBitBtnKind::bkCancel || kind == TBitBtnKind::bkNo;
}

}  // namespace

TModalResult ModalResultOf(TBitBtnKind kind) {
  return InfoOf(kind).modalResult;
}

const std::vector<std::string>& BitBtnKindNames() {
  static const std::vector<std::string> names{"bkCustom", "bkOK",     "bkCancel", "bkHelp",
                                              "bkYes",    "bkNo",     "bkClose",  "bkAbort",
                                              "bkRetry",  "bkIgnore", "bkAll"};
  return names;
}

const std::vector<std::string>& ButtonStyleNames() {
  static const std::vector<std::string> names{"bsAutoDetect", "bsWin31", "bsNew"};
  return names;
}

const ClassInfo& TBitBtn::StaticClassInfo() {
  using B = TBitBtn;
  static const ClassInfo info =
      ClassBuilder<B>("TBitBtn", &TButton::StaticClassInfo())
          .creatable()
          .object<TBitmap>("Glyph", &B::Glyph, &B::SetGlyph)
          .enumeration("Kind", &B::Kind, &B::SetKind, BitBtnKindNames())
          .defaultValue(static_cast<int>(TBitBtnKind::bkCustom))
          .enumeration("Layout", &B::Layout, &B::SetLayout, ButtonLayoutNames())
          .defaultValue(static_cast<int>(TButtonLayout::blGlyphLeft))
          .property("Margin", &B::Margin, &B::SetMargin)
          .defaultValue(-1)
          .property("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs)
          .defaultValue(1)
          .property("Spacing", &B::Spacing, &B::SetSpacing)
          .defaultValue(4)
          .enumeration("Style", &B::Style, &B::SetStyle, ButtonStyleNames())
          .defaultValue(static_cast<int>(TButtonStyle::bsAutoDetect))
          .build();
  return info;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {
  // Edits made directly on the bitmap that Glyph() returns reach GlyphChanged through its
  // OnChange, so they too turn the kind into bkCustom.
  Glyph()->OnChange = MakeMethod<&TBitBtn::GlyphChanged>(this);
}

void TBitBtn::GlyphChanged(TObject*) {
  glyphModified_ = true;
  GlyphUpdated();
}

void TBitBtn::GlyphUpdated() {
  // Without a peer the change is only kept in the model.
  if (auto* peer = PeerAs<ButtonPeer>()) peer->SetGlyph(PeerGlyphOf(*this));
}

void TBitBtn::UpdatePeer() {
  TButton::UpdatePeer();
  GlyphUpdated();
}

TBitBtnKind TBitBtn::Kind() const {
  // The stored kind stands only while Default, Cancel and ModalResult match its preset and the
  // glyph is untouched. For example, a bkOK button whose ModalResult is set to mrCancel reads
  // bkCustom, and setting mrOk again makes it read bkOK.
  if (kind_ == TBitBtnKind::bkCustom) return kind_;
  const bool asGiven = Default() == IsDefaultKind(kind_) && Cancel() == IsCancelKind(kind_) &&
                       ModalResult() == ModalResultOf(kind_) && !glyphModified_;
  return asGiven ? kind_ : TBitBtnKind::bkCustom;
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  // The comparison is with the derived Kind, so choosing again a kind that has drifted to bkCustom
  // applies its preset once more.
  if (kind == Kind()) return;
  // Choosing bkCustom keeps every current setting and changes only the stored kind.
  if (kind != TBitBtnKind::bkCustom) {
    SetDefault(IsDefaultKind(kind));
    SetCancel(IsCancelKind(kind));
    // A caption read from the form resource before the Kind stays.
    if (!IsLoading() || Caption().empty()) SetCaption(InfoOf(kind).caption);
    SetModalResult(ModalResultOf(kind));
    SetGlyph(nullptr);
    SetNumGlyphs(2);
    // The flag is cleared only after SetGlyph and SetNumGlyphs, so any change notice they cause
    // does not leave the kind reading bkCustom.
    glyphModified_ = false;
  }
  kind_ = kind;
}

void TBitBtn::Click() {
  // The derived Kind is used here, so a bkClose button whose settings have drifted behaves like a
  // plain button. Without a parent form it also falls through to TButton::Click.
  if (Kind() == TBitBtnKind::bkClose)
    if (TCustomForm* form = ParentForm()) return form->Close();
  TButton::Click();
}

}  // namespace ox
