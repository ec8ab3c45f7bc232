/*
 * Tests form and control behaviour through TLogForm, a form whose handlers append show, hide,
 * enter, exit and key events to one log string. Its fields let a test refuse an exit, swallow a
 * key, choose the close action or learn that the form was destroyed. The tests check the order of
 * exit and enter events, navigation by Tab and by window messages, and key preview. They also
 * cover modal results with OnCloseQuery, answering a modal form from the activation hook, freeing
 * on close, focus on hidden forms, forgetting freed controls, alignment and font inheritance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/WinMessages.h"
#include "tests/ui/ControlInput.h"
#include "ui/Button.h"
#include "ui/Forms.h"

namespace ox {
namespace {

// A form whose handlers log what happens to it and to its controls.
class TLogForm : public TForm {
 public:
  OX_CLASS_INFO()
  explicit TLogForm(TComponent* owner) : TForm(owner) {
    // Each Tag instantiates its own Log, so show logs "S " and hide logs "H ".
    OnShow = MakeMethod<&TLogForm::Log<'S'>>(this);
    OnHide = MakeMethod<&TLogForm::Log<'H'>>(this);
    OnDestroy = MakeMethod<&TLogForm::Destroyed>(this);
    SetBounds(0, 0, 400, 300);
  }

  // A windowed child with its enter and exit events logged.
  TWinControl* AddBox(const char* name, TWinControl* parent = nullptr, bool tabStop = true) {
    // Owned by the form, so freeing the form frees every box.
    auto* box = new TWinControl(this);
    box->SetName(name);
    box->SetParent(parent != nullptr ? parent : this);
    box->SetTabStop(tabStop);
    // The form's ControlCount is read after SetParent, so the first box placed on the form lands
    // at y = 10 + 30 * 1 = 40 and the next at 70.
    box->SetBounds(10, 10 + 30 * ControlCount(), 100, 20);
    box->OnEnter = MakeMethod<&TLogForm::Entered>(this);
    box->OnExit = MakeMethod<&TLogForm::Exited>(this);
    return box;
  }

  template <char Tag>
  void Log(TObject*) {
    log += std::string(1, Tag) + " ";
  }
  void Entered(TObject* sender) {
    log += "enter:" + static_cast<TComponent*>(sender)->Name() + " ";
  }
  void Exited(TObject* sender) {
    log += "exit:" + static_cast<TComponent*>(sender)->Name() + " ";
    // Putting the focus back on the control being left, from inside its own OnExit, is how a test
    // refuses the exit.
    if (refuseExitOf == sender) static_cast<TWinControl*>(sender)->SetFocus();
  }
  void Destroyed(TObject*) {
    if (destroyedFlag != nullptr) *destroyedFlag = true;
  }
  void KeyLogger(TObject*, std::uint16_t& key, TShiftState) {
    log += "formkey:" + std::to_string(key) + " ";
    // Zeroing the key keeps it from the focused control; with swallow at 0 every nonzero key goes
    // through.
    if (key == swallow) key = 0;
  }
  void BoxKey(TObject* sender, std::uint16_t& key, TShiftState) {
    log += static_cast<TComponent*>(sender)->Name() + "key:" + std::to_string(key) + " ";
  }
  void CloseAction(TObject*, TCloseAction& action) { action = closeAction; }

  std::string log;
  TObject* refuseExitOf = nullptr;
  bool* destroyedFlag = nullptr;
  std::uint16_t swallow = 0;
  // caHide unless a test asks otherwise.
  TCloseAction closeAction = TCloseAction::caHide;
};

const ClassInfo& TLogForm::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TLogForm>("TLogForm", &TForm::StaticClassInfo()).build();
  return info;
}

class FormsTest : public ::testing::Test {
 protected:
  Owned<TLogForm> form{CreateForm<TLogForm>(nullptr)};
};

TEST_F(FormsTest, FocusMovesWithExitThenEnterInTheFrameworkOrder) {
  TWinControl* panel = form->AddBox("panel", nullptr, false);
  TWinControl* inner = form->AddBox("inner", panel);
  TWinControl* other = form->AddBox("other");
  form->Show();
  EXPECT_EQ(form->log, "S enter:panel enter:inner ");  // the first tab stop, from outside in
  EXPECT_EQ(form->ActiveControl(), inner);
  EXPECT_TRUE(inner->Focused());

  form->log.clear();
  other->SetFocus();
  // Exits run from the inner control outwards before the new control is entered.
  EXPECT_EQ(form->log, "exit:inner exit:panel enter:other ");
  EXPECT_EQ(Screen().ActiveControl(), other);

  // An OnExit that keeps the focus ends the move silently.
  form->log.clear();
  form->refuseExitOf = other;
  inner->SetFocus();
  // The refused move logs only the exit: nothing is entered and the focus stays.
  EXPECT_EQ(form->log, "exit:other ");
  EXPECT_EQ(form->ActiveControl(), other);
  EXPECT_TRUE(other->Focused());
}

TEST_F(FormsTest, TabAndWindowMessagesNavigateLikeAPerson) {
  TWinControl* a = form->AddBox("a");
  TWinControl* b = form->AddBox("b");
  TWinControl* skipped = form->AddBox("skipped", nullptr, false);
  TWinControl* c = form->AddBox("c");
  c->SetTabOrder(0);  // c comes first now
  form->Show();
  EXPECT_EQ(form->ActiveControl(), c);

  // The tab order is now c, a, b, with skipped left out, so Tab steps from c to a to b and wraps
  // back to c.
  test::Press(VK_TAB);
  EXPECT_EQ(form->ActiveControl(), a);
  test::Press(VK_TAB);
  EXPECT_EQ(form->ActiveControl(), b);
  test::Press(VK_TAB);  // "skipped" has no tab stop
  EXPECT_EQ(form->ActiveControl(), c);
  test::Press(VK_TAB, ssShift);
  EXPECT_EQ(form->ActiveControl(), b);

  // WM_NEXTDLGCTL with wParam 0 moves forward one tab stop, as Tab does, here from b to c.
  PostMessage(form->Handle(), WM_NEXTDLGCTL, 0, 0);
  ProcessMessages();
  EXPECT_EQ(form->ActiveControl(), c);

  skipped->SetEnabled(false);
  // A disabled control refuses the focus with EInvalidOperation.
  EXPECT_THROW(skipped->SetFocus(), EInvalidOperation);
  // Automation finds controls by name and focuses them through the window layer.
  SetFocusWindow(FindChildWindow(form->Handle(), "B"));
  EXPECT_EQ(form->ActiveControl(), b);
}

TEST_F(FormsTest, KeyPreviewLetsTheFormSeeKeysFirst) {
  TWinControl* box = form->AddBox("box");
  box->OnKeyDown = MakeMethod<&TLogForm::BoxKey>(form.get());
  form->OnKeyDown = MakeMethod<&TLogForm::KeyLogger>(form.get());
  form->Show();
  form->log.clear();
  test::Press(*box, VK_F2);
  // 113 is the value of VK_F2; without KeyPreview only the box sees it.
  EXPECT_EQ(form->log, "boxkey:113 ");  // no preview yet

  form->log.clear();
  form->SetKeyPreview(true);
  form->swallow = VK_F2;
  test::Press(*box, VK_F2);
  test::Press(*box, VK_F3);
  // The form swallows F2, so the box never sees it, while F3 (114) reaches the form and then the
  // box.
  EXPECT_EQ(form->log, "formkey:113 formkey:114 boxkey:114 ");
}

TEST_F(FormsTest, ModalFormsReturnTheirModalResult) {
  form->AddBox("box");
  Application().SetModalDriver([](TCustomForm& modal) {
    // Setting the modal result from the driver ends ShowModal.
    modal.SetModalResult(mrOk);
    return true;
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  // The form is hidden again when ShowModal returns, and its OnShow ran at the start.
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(form->log.substr(0, 2), "S ");

  // Nobody to answer: the form is cancelled instead of waiting forever.
  Application().SetModalDriver(nullptr);
  EXPECT_EQ(form->ShowModal(), mrCancel);

  // OnCloseQuery can keep a modal form open.
  int asked = 0;
  Application().SetModalDriver([&](TCustomForm& modal) {
    // The driver is asked again while the form stays open. OnCloseQuery refuses the first two
    // answers because asked is below 3, then allows the third, mrOk.
    modal.SetModalResult(++asked < 3 ? mrCancel : mrOk);
    return true;
  });
  struct Query {
    int* asked;
    void CanClose(TObject*, bool& can) { can = *asked >= 3; }
  } query{&asked};
  form->OnCloseQuery = MakeMethod<&Query::CanClose>(&query);
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(asked, 3);
  // Cleared because the driver captures asked by reference.
  Application().SetModalDriver(nullptr);
}

// Automation answers a modal form by handle, as it answers a message box: the
// activation hook sees the shown form and clicks its button.
TEST_F(FormsTest, TheActivationHookAnswersAModalForm) {
  auto* ok = new TButton(form.get());
  ok->SetName("btnOk");
  ok->SetParent(form.get());
  // Clicking a button that has a modal result ends ShowModal with that result.
  ok->SetModalResult(mrOk);
  std::vector<HWND> activated;
  ActivationHook previous = SetActivationHook([&](HWND window) {
    activated.push_back(window);
    EXPECT_TRUE(form->Visible());
    const HWND button = FindChildWindow(window, "btnOk");
    // A press and a release on the same point make a click.
    SendMessage(button, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  });
  EXPECT_EQ(form->ShowModal(), mrOk);
  // The hook ran once, with the modal form's own window.
  EXPECT_EQ(activated, std::vector<HWND>{form->Handle()});
  SetActivationHook(std::move(previous));
}

TEST_F(FormsTest, CloseWithFreeReleasesTheFormFromTheMessageLoop) {
  bool destroyed = false;
  // Ownership is released because caFree makes the form free itself; Owned would otherwise free it
  // a second time.
  TLogForm* raw = form.release();
  raw->destroyedFlag = &destroyed;
  raw->OnClose = MakeMethod<&TLogForm::CloseAction>(raw);
  raw->closeAction = TCloseAction::caFree;
  raw->Show();
  HWND handle = raw->Handle();
  PostMessage(handle, WM_CLOSE, 0, 0);
  // ProcessMessages dispatches the posted WM_CLOSE, whose caFree close action frees the form and
  // runs OnDestroy.
  ProcessMessages();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(handle));
}

TEST_F(FormsTest, HiddenFormsRememberTheFocusButRefuseToTakeIt) {
  TWinControl* box = form->AddBox("box");
  // A hidden form refuses to focus, yet it still records the box as its active control and focuses
  // it once shown.
  EXPECT_THROW(box->SetFocus(), EInvalidOperation);
  EXPECT_EQ(form->ActiveControl(), box);
  form->Show();
  EXPECT_TRUE(box->Focused());
}

TEST_F(FormsTest, FreedControlsAreForgotten) {
  TWinControl* box = form->AddBox("box");
  form->Show();
  EXPECT_EQ(form->ActiveControl(), box);
  // Freeing a control clears it as the active control and removes it from the owner's components.
  box->Free();
  EXPECT_EQ(form->ActiveControl(), nullptr);
  EXPECT_EQ(form->FindComponent("box"), nullptr);
}

TEST(Controls, AlignLaysOutChildren) {
  Owned<TForm> form(CreateForm<TForm>(nullptr));
  form->SetBounds(0, 0, 400, 300);
  auto* bottom = new TWinControl(form.get());
  bottom->SetHeight(43);
  bottom->SetParent(form.get());
  bottom->SetAlign(TAlign::alBottom);
  auto* client = new TWinControl(form.get());
  client->SetParent(form.get());
  client->SetAlign(TAlign::alClient);
  // The bottom control keeps its height of 43 at the foot of the 300-high form (300 - 43 = 257),
  // and the client control fills what is left above it.
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 257, 400, 300}));
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 0, 400, 257}));
  form->SetBounds(0, 0, 500, 200);
  // Resizing to 500 by 200 lays the children out again: 200 - 43 = 157.
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 0, 500, 157}));
}

TEST(Controls, FontsFollowTheParentUntilSetThemselves) {
  Owned<TForm> form(CreateForm<TForm>(nullptr));
  auto* box = new TWinControl(form.get());
  box->SetParent(form.get());
  form->Font()->SetName("Tahoma");
  EXPECT_EQ(box->Font()->Name(), "Tahoma");
  // Changing the box's own font clears ParentFont, so later changes to the form's font no longer
  // reach it.
  box->Font()->SetHeight(-20);
  EXPECT_FALSE(box->ParentFont());
  form->Font()->SetName("Arial");
  EXPECT_EQ(box->Font()->Name(), "Tahoma");
}

}  // namespace
}  // namespace ox
