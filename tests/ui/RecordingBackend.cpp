/*
 * Implements the recording backend. CreatePeer makes a PeerRecord that the backend owns, picks a
 * recorder class by the traits' family, and gives the peer to the caller while the record stays
 * with the backend. Each recorder turns a setter call into a property name and a text value and
 * passes both to RecordingBackend::Note. Note overwrites the record's last value for that property
 * and appends a journal line. Focus and invalidate calls go only to the journal. When the caller
 * destroys the peer, its destructor marks the record dead and journals it, so Of and Live skip
 * that record while Records still lists it.
 */
#include "tests/ui/RecordingBackend.h"

#include <utility>

namespace ox::test {

// Puts "|" only between texts. {"a","b","c"} gives "a|b|c", one text gives itself, and an empty
// vector gives "". An empty first text leaves joined empty, so the next text gets no separator:
// {"", "b"} gives "b".
std::string Join(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts)
    joined += (joined.empty() ? "" : "|") + text;
  return joined;
}

// Left, top, right and bottom separated by commas; {0,0,23,22} becomes "0,0,23,22".
std::string ToText(const TRect& rect) {
  return std::to_string(rect.Left) + "," + std::to_string(rect.Top) + "," +
         std::to_string(rect.Right) + "," + std::to_string(rect.Bottom);
}

// Slash-separated fields: name, height and size, then the letters of the set styles in the order
// B, I, U, S (an empty field if none is set), then color and charset. A bold underlined font reads
// like "X/14/10/BU/0/1".
std::string ToText(const PeerFont& font) {
  return font.name + "/" + std::to_string(font.height) + "/" + std::to_string(font.size) + "/" +
         (font.bold ? "B" : "") + (font.italic ? "I" : "") + (font.underline ? "U" : "") +
         (font.strikeOut ? "S" : "") + "/" + std::to_string(font.color) + "/" +
         std::to_string(font.charset);
}

namespace {

std::string Flag(bool value) {
  return value ? "1" : "0";
}

// Writes an enumerator as its integer value, so journal lines show numbers, not enumerator names.
template <typename E>
std::string Enum(E value) {
  return std::to_string(static_cast<int>(value));
}

// The window part of every peer, on top of the family's view.
template <typename View>
class RecordingPeer : public View {
 public:
  // Holds references only, so the backend and the record must outlive the peer. Records sit in
  // unique_ptrs inside the backend, so a record's address stays fixed as later records are added.
  RecordingPeer(RecordingBackend& backend, PeerRecord& record)
      : backend_(backend), record_(record) {}
  // Destroying the peer is what marks its record dead; the record and its values stay in the
  // backend.
  ~RecordingPeer() override { backend_.Destroyed(record_); }

  void SetBounds(const TRect& bounds) override { Note("Bounds", ToText(bounds)); }
  void SetVisible(bool visible) override { Note("Visible", Flag(visible)); }
  void SetEnabled(bool enabled) override { Note("Enabled", Flag(enabled)); }
  void SetText(const std::string& text) override { Note("Text", text); }
  void SetColor(TColor color) override { Note("Color", std::to_string(color)); }
  void SetFont(const PeerFont& font) override { Note("Font", ToText(font)); }
  void SetHint(const std::string& hint, bool showHint) override {
    Note("Hint", hint + "/" + Flag(showHint));
  }
  void SetTabOrder(int order, bool tabStop) override {
    Note("TabOrder", std::to_string(order) + "/" + Flag(tabStop));
  }
  void SetZOrder(int index) override { Note("ZOrder", std::to_string(index)); }
  // Focus and invalidate carry no value, so they are journaled as "<name>.focus" or
  // "<name>.invalidate" without touching the record's values.
  void SetFocused() override { backend_.journal.push_back(record_.traits.name + ".focus"); }
  void Invalidate() override { backend_.journal.push_back(record_.traits.name + ".invalidate"); }

 protected:
  // Used by every family recorder below, so each property goes through the backend's one value map
  // and journal.
  void Note(const std::string& property, const std::string& value) {
    backend_.Note(record_, property, value);
  }

 private:
  RecordingBackend& backend_;
  PeerRecord& record_;
};

class WindowRecorder : public RecordingPeer<WindowPeer> {
 public:
  using RecordingPeer::RecordingPeer;
  // Noted as the style's number, then the icons count, as in "Border=2/3".
  void SetBorder(TFormBorderStyle style, int icons) override {
    Note("Border", Enum(style) + "/" + std::to_string(icons));
  }
  void SetPosition(TPosition position) override { Note("Position", Enum(position)); }
  void SetWindowState(TWindowState state) override { Note("WindowState", Enum(state)); }
  void SetModal(bool modal) override { Note("Modal", Flag(modal)); }
};

class EditRecorder : public RecordingPeer<EditPeer> {
 public:
  using RecordingPeer::RecordingPeer;
  void SetSelection(int start, int length) override {
    Note("Selection", std::to_string(start) + "+" + std::to_string(length));
  }
  void SetReadOnly(bool readOnly) override { Note("ReadOnly", Flag(readOnly)); }
  void SetMaxLength(int maxLength) override { Note("MaxLength", std::to_string(maxLength)); }
  // Written as the character's numeric value, not the character itself: '*' gives "42".
  void SetPasswordChar(char passwordChar) override {
    Note("PasswordChar", std::to_string(passwordChar));
  }
};

class ButtonRecorder : public RecordingPeer<ButtonPeer> {
 public:
  using RecordingPeer::RecordingPeer;
  void SetState(TCheckBoxState state) override { Note("State", Enum(state)); }
  void SetDefault(bool isDefault) override { Note("Default", Flag(isDefault)); }
  void SetCancel(bool isCancel) override { Note("Cancel", Flag(isCancel)); }
  // A glyph without an image is "none". Otherwise it is width x height / glyph count: a 32 by 16
  // image with 2 glyphs gives "32x16/2".
  void SetGlyph(const PeerGlyph& glyph) override {
    Note("Glyph", glyph.image == nullptr ? "none"
                                         : std::to_string(glyph.image->width) + "x" +
                                               std::to_string(glyph.image->height) + "/" +
                                               std::to_string(glyph.numGlyphs));
  }
  void SetGroupIndex(int groupIndex) override { Note("GroupIndex", std::to_string(groupIndex)); }
};

class ListRecorder : public RecordingPeer<ListPeer> {
 public:
  using RecordingPeer::RecordingPeer;
  void SetItems(const std::vector<std::string>& items) override { Note("Items", Join(items)); }
  void SetItemIndex(int index) override { Note("ItemIndex", std::to_string(index)); }
  void SetStyle(TComboBoxStyle style) override { Note("Style", Enum(style)); }
  void SetDroppedDown(bool droppedDown) override { Note("DroppedDown", Flag(droppedDown)); }
  void SetItemHeight(int height) override { Note("ItemHeight", std::to_string(height)); }
  // Same "start+length" text as the edit recorder, so both families journal selections alike.
  void SetSelection(int start, int length) override {
    Note("Selection", std::to_string(start) + "+" + std::to_string(length));
  }
};

class ListViewRecorder : public RecordingPeer<ListViewPeer> {
 public:
  using RecordingPeer::RecordingPeer;
  void SetViewStyle(TViewStyle style) override { Note("ViewStyle", Enum(style)); }
  void SetCheckboxes(bool checkboxes) override { Note("Checkboxes", Flag(checkboxes)); }
  void SetColumns(const std::vector<PeerColumn>& columns) override {
    std::vector<std::string> texts;
    for (const PeerColumn& column : columns)
      texts.push_back(column.caption + ":" + std::to_string(column.width));
    Note("Columns", Join(texts));
  }
  // Each row is its caption, then ":" and its sub-items joined by "|" if there are any, then "[x]"
  // when checked. The rows are then joined by "|" too, so {"a",{"1","2"},checked} and {"b"} give
  // "a:1|2[x]|b".
  void SetRows(const std::vector<PeerRow>& rows) override {
    std::vector<std::string> texts;
    for (const PeerRow& row : rows)
      texts.push_back(row.caption + (row.subItems.empty() ? "" : ":" + Join(row.subItems)) +
                      (row.checked ? "[x]" : ""));
    Note("Rows", Join(texts));
  }
  // The selected indexes joined by "|", then "/" and the focused index. {1,3} with focus 3 gives
  // "1|3/3", and an empty selection gives just "/" and the focus.
  void SetSelection(const std::vector<int>& selected, int focused) override {
    std::vector<std::string> texts;
    for (int index : selected)
      texts.push_back(std::to_string(index));
    Note("Selection", Join(texts) + "/" + std::to_string(focused));
  }
};

class PageControlRecorder : public RecordingPeer<PageControlPeer> {
 public:
  using RecordingPeer::RecordingPeer;
  // Each tab is caption@left,top,right,bottom, and the tabs are joined by "|".
  void SetTabs(const std::vector<PeerTab>& tabs) override {
    std::vector<std::string> texts;
    for (const PeerTab& tab : tabs)
      texts.push_back(tab.caption + "@" + ToText(tab.rect));
    Note("Tabs", Join(texts));
  }
  void SetTabIndex(int index) override { Note("TabIndex", std::to_string(index)); }
  void SetOwnerDraw(bool ownerDraw) override { Note("OwnerDraw", Flag(ownerDraw)); }
};

// The Control family gets the bare RecordingPeer, which records only the common setters. A family
// outside these cases returns null, and CreatePeer then passes that null on while its record and
// create line remain.
std::unique_ptr<ControlPeer> MakePeer(RecordingBackend& backend, PeerRecord& record) {
  switch (record.traits.family) {
    case PeerFamily::Window:
      return std::make_unique<WindowRecorder>(backend, record);
    case PeerFamily::Control:
      return std::make_unique<RecordingPeer<ControlPeer>>(backend, record);
    case PeerFamily::Edit:
      return std::make_unique<EditRecorder>(backend, record);
    case PeerFamily::Button:
      return std::make_unique<ButtonRecorder>(backend, record);
    case PeerFamily::List:
      return std::make_unique<ListRecorder>(backend, record);
    case PeerFamily::ListView:
      return std::make_unique<ListViewRecorder>(backend, record);
    case PeerFamily::PageControl:
      return std::make_unique<PageControlRecorder>(backend, record);
  }
  return nullptr;
}

}  // namespace

// The record is stored before the peer is made so the peer can bind a reference to it. The create
// line is journaled first, so it comes before any line the peer writes. record.peer keeps the raw
// address that Of later compares.
std::unique_ptr<ControlPeer> RecordingBackend::CreatePeer(const PeerTraits& traits) {
  auto& record = *records_.emplace_back(std::make_unique<PeerRecord>());
  record.traits = traits;
  journal.push_back("create:" + traits.name);
  std::unique_ptr<ControlPeer> peer = MakePeer(*this, record);
  record.peer = peer.get();
  return peer;
}

// Searches linearly and skips dead records. A freed peer's address could be reused by a new peer,
// and a dead record would then match too.
PeerRecord* RecordingBackend::Of(const TControl& control) const {
  for (const auto& record : records_)
    if (record->alive && record->peer == control.Peer()) return record.get();
  return nullptr;
}

// Returns the oldest live record with that name. After a component's peer is destroyed and remade,
// only the newer record matches.
PeerRecord* RecordingBackend::Live(const std::string& name) const {
  for (const auto& record : records_)
    if (record->alive && record->traits.name == name) return record.get();
  return nullptr;
}

// values keeps only the latest value per property, while the journal keeps every call, even one
// that repeats the same value.
void RecordingBackend::Note(PeerRecord& record, const std::string& property,
                            const std::string& value) {
  record.values[property] = value;
  journal.push_back(record.traits.name + "." + property + "=" + value);
}

// Only alive changes, so the traits and last values stay readable after the peer is gone.
void RecordingBackend::Destroyed(PeerRecord& record) {
  record.alive = false;
  journal.push_back("destroy:" + record.traits.name);
}

}  // namespace ox::test
