// The backend seam: which backend runs, and how peers mirror the model through their
// life: replay on creation, forwarding while they live, fresh values after re-creation,
// and input that takes the headless path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/RecordingBackend.h"
#include "ui/BackendChoice.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/Panel.h"

namespace ox {
namespace {

using test::InstalledBackend;
using test::RecordingBackend;

TEST(BackendChoiceTest, WindowsOnlyWithADisplayAndNotRefused) {
  struct Case {
    BackendEnvironment environment;
    bool wanted;
  };
  const Case cases[] = {
      {{"", "", "", ""}, false},         {{"", ":0", "", ""}, true},
      {{"", "", "wayland-0", ""}, true}, {{"", "", "", "offscreen"}, true},
      {{"none", ":0", "", ""}, false},   {{"null", "", "wayland-0", "xcb"}, false},
      {{"qt", "", "", ""}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WantsWindows(c.environment), c.wanted)
        << c.environment.oxBackend << "|" << c.environment.display << "|"
        << c.environment.waylandDisplay << "|" << c.environment.qpaPlatform;
}

// Sets an environment variable while it lives, then puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
    if (value != nullptr)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(BackendChoiceTest, ARegisteredBackendRunsOnlyWhenTheEnvironmentAsksForWindows) {
  const ScopedVariable display("DISPLAY", ":0");
  const ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
  const ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
  RecordingBackend backend;
  {
    const ScopedVariable refuse("OX_BACKEND", "none");
    EXPECT_FALSE(RegisterBackend(backend));
    EXPECT_NE(&CurrentBackend(), &backend);
  }
  const ScopedVariable unset("OX_BACKEND", nullptr);
  EXPECT_TRUE(RegisterBackend(backend));
  EXPECT_EQ(&CurrentBackend(), &backend);
  InstallBackend(nullptr);
  EXPECT_NE(&CurrentBackend(), &backend);
}

// A form with a panel holding an edit, a label and a check box on the form.
struct SmallForm {
  SmallForm() : form(CreateForm<TForm>(nullptr)) {
    form->SetName("frm");
    form->SetCaption("Form");
    form->SetBounds(10, 20, 300, 200);
    panel = new TPanel(form.get());
    panel->SetName("pnl");
    panel->SetParent(form.get());
    panel->SetBounds(5, 5, 200, 100);
    edit = new TEdit(form.get());
    edit->SetName("edt");
    edit->SetParent(panel);
    edit->SetBounds(10, 10, 120, 21);
    edit->SetText("abc");
    label = new TLabel(form.get());
    label->SetName("lbl");
    label->SetParent(form.get());
    label->SetCaption("Name");
    label->SetLeft(8);
    label->SetTop(120);
    check = new TCheckBox(form.get());
    check->SetName("chk");
    check->SetParent(form.get());
    check->SetBounds(8, 150, 100, 17);
    check->SetCaption("Tick");
  }
  Owned<TForm> form;
  TPanel* panel;
  TEdit* edit;
  TLabel* label;
  TCheckBox* check;
};

TEST(BackendPeerTest, ShowingAFormReplaysEveryValueParentsFirst) {
  RecordingBackend backend;
  const InstalledBackend installed(backend);
  SmallForm small;
  EXPECT_TRUE(backend.Records().empty());  // no peers before the form shows
  small.form->Show();

  std::vector<std::string> creations;
  for (const std::string& entry : backend.journal)
    if (entry.rfind("create:", 0) == 0) creations.push_back(entry);
  EXPECT_EQ(test::Join(creations), "create:frm|create:pnl|create:edt|create:lbl|create:chk");

  const struct {
    const char* name;
    const char* property;
    std::string value;
  } expected[] = {
      {"frm", "Text", "Form"},
      {"frm", "Bounds", "10,20,310,220"},
      {"frm", "Visible", "1"},
      {"pnl", "Bounds", "5,5,205,105"},
      {"edt", "Text", "abc"},
      {"edt", "Bounds", "10,10,130,31"},
      {"edt", "TabOrder", "0/1"},
      {"lbl", "Text", "Name"},
      {"lbl", "Bounds", test::ToText(small.label->BoundsRect())},
      {"lbl", "ZOrder", "1"},
      {"chk", "Text", "Tick"},
      {"chk", "Font", test::ToText(PeerFontOf(*small.form->Font()))},
  };
  for (const auto& e : expected) {
    const test::PeerRecord* record = backend.Live(e.name);
    ASSERT_NE(record, nullptr) << e.name;
    EXPECT_EQ(record->values.count(e.property) ? record->values.at(e.property) : "<none>", e.value)
        << e.name << "." << e.property;
  }
  EXPECT_EQ(backend.Live("frm")->spec.family, PeerFamily::Window);
  EXPECT_EQ(backend.Live("edt")->spec.parent, small.panel->Peer());
}

}  // namespace
}  // namespace ox
