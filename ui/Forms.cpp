/*
 * Implements forms, the application object and the screen. Each form lists itself with the screen
 * for its whole life. After construction it reads its class chain's resources and fires OnCreate.
 * Its property setters store a value and pass it on to the window peer when one exists; UpdatePeer
 * sends them all again. Focus moves run exit and enter events with a change counter, so a handler
 * that moves the focus ends the outer move. ShowModal pumps messages until a modal result is set,
 * asking the application's modal driver to act when nothing is queued.
 */
#include "ui/Forms.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/ScopeGuard.h"
#include "ui/FormReader.h"
#include "ui/Peers.h"

namespace ox {

namespace {

// The name tables follow the declaration order of their enums; the border icon names follow the
// bit values 1, 2, 4 and 8.
const std::vector<std::string> kPositionNames{
    "poDesigned",     "poDefault",       "poDefaultPosOnly", "poDefaultSizeOnly",
    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"};
const std::vector<std::string> kWindowStateNames{"wsNormal", "wsMinimized", "wsMaximized"};
const std::vector<std::string> kBorderStyleNames{"bsNone",   "bsSingle",     "bsSizeable",
                                                 "bsDialog", "bsToolWindow", "bsSizeToolWin"};
const std::vector<std::string> kBorderIconNames{"biSystemMenu", "biMinimize", "biMaximize",
                                                "biHelp"};

}  // namespace

// ---- TCustomForm -----------------------------------------------------------

const ClassInfo& TCustomForm::StaticClassInfo() {
  // Built once on the first call; passing the parent's class information is what lets
  // ResourceTexts walk the chain through parent().
  static const ClassInfo info =
      ClassBuilder<TCustomForm>("TCustomForm", &TCustomControl::StaticClassInfo())
          .inherited("Visible")
          .defaultValue(0)  // hidden until shown
          .property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview)
          .object<TWinControl>("ActiveControl", &TCustomForm::ActiveControl,
                               &TCustomForm::SetActiveControl)
          .enumeration("Position", &TCustomForm::Position, &TCustomForm::SetPosition,
                       kPositionNames)
          .set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
               kBorderIconNames)
          .enumeration("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
                       kBorderStyleNames)
          .enumeration("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState,
                       kWindowStateNames)
          .property("ModalResult", &TCustomForm::ModalResult, &TCustomForm::SetModalResult)
          .property("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled)
          .property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
          .event("OnCreate", &TCustomForm::OnCreate)
          .event("OnDestroy", &TCustomForm::OnDestroy)
          .event("OnShow", &TCustomForm::OnShow)
          .event("OnHide", &TCustomForm::OnHide)
          .event("OnActivate", &TCustomForm::OnActivate)
          .event("OnResize", &TCustomForm::OnResize)
          .event("OnClose", &TCustomForm::OnClose)
          .event("OnCloseQuery", &TCustomForm::OnCloseQuery)
          .build();
  return info;
}

// The form starts hidden and is listed with the screen until its destructor removes it.
TCustomForm::TCustomForm(TComponent* owner) : TCustomControl(owner) {
  InitVisible(false);
  Screen().AddForm(this);
}

TCustomForm::~TCustomForm() {
  Screen().RemoveForm(this);
}

// Resources are read base first, so a derived form's resource is applied over its ancestor's;
// OnCreate fires only after all of them have been read.
void TCustomForm::AfterConstruction() {
  std::vector<std::string_view> texts;
  ResourceTexts(texts);
  // An unnamed form takes the name of the most derived resource: each resource of the
  // chain names it afresh.
  const bool named = !Name().empty();
  for (std::string_view text : texts) {
    if (!named) SetName("");
    ReadComponentResource(*this, text);
  }
  OnCreate(this);
}

// A class that makes something other than a form has that object freed, and the caller gets null.
TCustomForm* CreateFormOfClass(const ClassInfo& info, TComponent* owner) {
  TComponent* made = info.Create(owner);
  auto* form = dynamic_cast<TCustomForm*>(made);
  if (form == nullptr) {
    if (made != nullptr) made->Free();
    return nullptr;
  }
  return CompleteForm(form);
}

TCustomForm* CompleteForm(TCustomForm* form) {
  // If AfterConstruction throws, the guard frees the form as the exception leaves; Dismiss keeps
  // it alive on success.
  ScopeGuard freeOnFailure([form] { form->Free(); });
  form->AfterConstruction();
  freeOnFailure.Dismiss();
  return form;
}

// Appends after any texts already present and reverses only the appended part: with one text
// already there and a chain giving [derived, base], the result is [existing, base, derived].
void TCustomForm::ResourceTexts(std::vector<std::string_view>& texts) const {
  const std::size_t first = texts.size();
  for (const ClassInfo* info = &classInfo(); info != nullptr; info = info->parent())
    if (!info->resource().empty()) texts.push_back(info->resource());
  std::reverse(texts.begin() + static_cast<std::ptrdiff_t>(first), texts.end());
}

// A visible form is hidden first, so its hide handling runs before OnDestroy.
void TCustomForm::BeforeDestruction() {
  if (Visible()) Hide();
  OnDestroy(this);
}

// The CanFocus test is skipped while loading, because a resource sets the control before anything
// is shown. On an active form only the window focus is moved and focused_ is not assigned here;
// otherwise the control is remembered for Activate.
void TCustomForm::SetActiveControl(TWinControl* control) {
  if (control == focused_.get()) return;
  if (control != nullptr &&
      (control == this || control->ParentForm() != this || (!IsLoading() && !control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (active_ && control != nullptr) {
    SetFocusWindow(control->Handle());
  } else {
    focused_ = control;
  }
}

// Each setter stores the value first, so a value set before the peer exists is sent later by
// UpdatePeer.
void TCustomForm::SetWindowState(TWindowState value) {
  windowState_ = value;
  ForwardWindowState();
}

void TCustomForm::SetPosition(TPosition value) {
  position_ = value;
  ForwardPosition();
}

void TCustomForm::SetBorderIcons(int value) {
  borderIcons_ = value;
  ForwardBorder();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
  borderStyle_ = value;
  ForwardBorder();
}

// Each Forward method does nothing when the form has no WindowPeer.
void TCustomForm::ForwardBorder() const {
  if (auto* peer = PeerAs<WindowPeer>()) peer->SetBorder(borderStyle_, borderIcons_);
}

void TCustomForm::ForwardPosition() const {
  if (auto* peer = PeerAs<WindowPeer>()) peer->SetPosition(position_);
}

void TCustomForm::ForwardWindowState() const {
  if (auto* peer = PeerAs<WindowPeer>()) peer->SetWindowState(windowState_);
}

void TCustomForm::ForwardModal() const {
  if (auto* peer = PeerAs<WindowPeer>()) peer->SetModal(modal_);
}

void TCustomForm::DescribePeer(PeerTraits& traits) const {
  traits.family = PeerFamily::Window;
}

// The base peer state goes first, then every form-specific value, so a new peer matches the form's
// current state.
void TCustomForm::UpdatePeer() {
  TCustomControl::UpdatePeer();
  ForwardBorder();
  ForwardPosition();
  ForwardWindowState();
  ForwardModal();
}

// Activate returns at once unless the form is visible.
void TCustomForm::Show() {
  SetVisible(true);
  Activate();
}

void TCustomForm::Hide() {
  SetVisible(false);
}

namespace {

// A shown form's windowed controls have their windows, as on screen, so that automation
// finds every one of them by name.
void CreateChildHandles(TWinControl& parent) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (auto* child = dynamic_cast<TWinControl*>(parent.Controls(i))) {
      // Called only for its side effect of creating the child's window; non-windowed controls are
      // skipped, along with anything below them.
      child->Handle();
      CreateChildHandles(*child);
    }
  }
}

}  // namespace

// Showing creates the form's window, then its children's, then the peers, and only then fires
// OnShow. Hiding clears the screen's active form and control only when this form was the active
// one.
void TCustomForm::VisibleChanged() {
  if (Visible()) {
    Handle();
    CreateChildHandles(*this);
    CreatePeers();
    OnShow(this);
  } else {
    active_ = false;
    OnHide(this);
    if (Screen().ActiveForm() == this) Screen().SetActive(nullptr, nullptr);
  }
}

void TCustomForm::BoundsChanged() {
  TCustomControl::BoundsChanged();
  OnResize(this);
}

// The shown form becomes the active one and its focus goes to the active control,
// else to the first control of the tab order.
void TCustomForm::Activate() {
  if (!Visible()) return;
  active_ = true;
  // The screen learns the remembered control before OnActivate fires.
  Screen().SetActive(this, focused_.get());
  OnActivate(this);
  TWinControl* target = focused_.get();
  // With current null, FindNextControl starts from the first entry of the tab order and checks
  // TabStop but not parents.
  if (target == nullptr || !target->CanFocus())
    target = FindNextControl(nullptr, true, true, false);
  // With no control that can take the focus, the form's own window gets it.
  SetFocusWindow(target != nullptr ? target->Handle() : Handle());
}

// A form that is hidden or disabled still remembers the control, so Activate can focus it later,
// and then raises.
void TCustomForm::FocusControl(TWinControl* control) {
  if (control == nullptr || !control->CanFocus() || control->ParentForm() != this)
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (!Visible() || !Enabled()) {
    focused_ = control;
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  }
  active_ = true;
  SetFocusWindow(control->Handle());
}

// Expects a non-null control, which both loops dereference. Each call takes a new focusChanges_
// value; a nested call made from a DoExit or DoEnter handler raises the counter, so this call
// returns and leaves the nested call's state in place.
void TCustomForm::SetFocusedControl(TWinControl* control) {
  if (control == focused_.get() && entered_ == control) return;
  focused_ = control;
  const unsigned change = ++focusChanges_;
  // OnExit of the controls being left, innermost first; a handler that moves the
  // focus elsewhere ends this change.
  while (entered_ != this && entered_ != nullptr && !entered_->ContainsControl(control)) {
    entered_->DoExit();
    if (change != focusChanges_) return;
    entered_ = entered_->Parent() != nullptr ? entered_->Parent() : this;
  }
  // OnEnter of the controls being entered, outermost first.
  while (entered_ != control) {
    TWinControl* next = control;
    while (next->Parent() != entered_ && next->Parent() != nullptr)
      next = next->Parent();
    entered_ = next;
    next->DoEnter();
    if (change != focusChanges_) return;
  }
  Screen().SetActive(this, control);
  if (ControlPeer* peer = control->Peer()) peer->SetFocused();
  FocusChanged(control);
}

TWinControl* TCustomForm::FindNextControl(TWinControl* current, bool forward, bool checkTabStop,
                                          bool checkParent) const {
  // Backward search uses the reversed tab order, so the same forward walk serves both directions.
  std::vector<TWinControl*> list = TabOrderList();
  if (list.empty()) return nullptr;
  if (!forward) std::reverse(list.begin(), list.end());
  auto start = std::find(list.begin(), list.end(), current);
  const std::size_t count = list.size();
  // When current is not in the list (for example null), the walk starts at count - 1, so its first
  // step checks index 0.
  std::size_t index =
      start == list.end() ? count - 1 : static_cast<std::size_t>(start - list.begin());
  // At most one full wrap. With [A, B, C] and current B, the checks go C, A, then stop at B.
  for (std::size_t step = 0; step < count; ++step) {
    index = (index + 1) % count;
    TWinControl* candidate = list[index];
    if (candidate == current) break;
    if (candidate->CanFocus() && (!checkTabStop || candidate->TabStop()) &&
        (!checkParent || current == nullptr || candidate->Parent() == current->Parent()))
      return candidate;
  }
  return nullptr;
}

void TCustomForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  // Tab-key moves check TabStop and may go to any control; arrow moves skip TabStop but keep to
  // the siblings of current.
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop, !checkTabStop))
    next->SetFocus();
}

bool TCustomForm::DialogKey(std::uint16_t key, TShiftState shift) {
  // With Alt held, the form handles nothing itself. Shift+Tab goes backwards, Ctrl+Tab is left to
  // the base class, and arrows act only when there is an active control (Right and Down forward,
  // Left and Up backward).
  if ((shift & ssAlt) == 0) {
    if (key == VK_TAB && (shift & ssCtrl) == 0) {
      SelectNext(ActiveControl(), (shift & ssShift) == 0, true);
      return true;
    }
    const bool arrow = key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
    if (arrow && ActiveControl() != nullptr) {
      SelectNext(ActiveControl(), key == VK_RIGHT || key == VK_DOWN, false);
      return true;
    }
  }
  return TCustomControl::DialogKey(key, shift);
}

// If the removed subtree holds the focus target, the target is cleared. If it holds the entered
// control, entered_ goes back to the form, so later exit events never reach removed controls.
void TCustomForm::ControlRemoved(TControl* control) {
  const auto* windowed = dynamic_cast<const TWinControl*>(control);
  if (windowed == nullptr) return;
  if (focused_.get() != nullptr && windowed->ContainsControl(focused_.get())) focused_ = nullptr;
  if (entered_ != this && windowed->ContainsControl(entered_)) entered_ = this;
}

// Only the form's own key events are fired; the base class is not called.
void TCustomForm::KeyDown(std::uint16_t& key, TShiftState shift) {
  OnKeyDown(this, key, shift);
}
void TCustomForm::KeyPress(char& key) {
  OnKeyPress(this, key);
}

LRESULT TCustomForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // A window close goes through Close, so OnCloseQuery and OnClose decide the outcome;
    // CM_RELEASE, posted by Release, frees the form.
    case WM_CLOSE:
      Close();
      return 0;
    case CM_RELEASE:
      Free();
      return 0;
    default:
      return TCustomControl::WindowProc(message, wParam, lParam);
  }
}

// Closing is allowed unless an OnCloseQuery handler sets the flag to false.
bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
  OnClose(this, action);
}

void TCustomForm::Close() {
  // A modal form only gets mrCancel when it has no result yet, and its loop does the closing. An
  // existing result is kept.
  if (modal_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  DoClose(action);
  switch (action) {
    case TCloseAction::caHide:
      Hide();
      break;
    case TCloseAction::caMinimize:
      SetWindowState(TWindowState::wsMinimized);
      break;
    case TCloseAction::caFree:
      Release();
      break;
    case TCloseAction::caNone:
      break;
  }
}

// releasing_ makes repeated calls post a single CM_RELEASE.
void TCustomForm::Release() {
  if (releasing_) return;
  releasing_ = true;
  PostMessage(Handle(), CM_RELEASE, 0, 0);
}

// Ends a modal loop whose modal result is set: false when OnCloseQuery or OnClose
// keep the form open.
bool TCustomForm::CloseModal() {
  TCloseAction action = TCloseAction::caNone;
  if (CloseQuery()) {
    action = TCloseAction::caHide;
    DoClose(action);
  }
  // A refusal from OnCloseQuery leaves caNone. caHide and caMinimize both just end the loop, and
  // ShowModal does the hiding.
  if (action == TCloseAction::caNone) return false;
  if (action == TCloseAction::caFree) Release();
  return true;
}

TModalResult TCustomForm::ShowModal() {
  // modalResult_ is reset before showing, so a result left from an earlier run cannot end this
  // loop at once.
  if (Visible() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  modalResult_ = mrNone;
  modal_ = true;
  ForwardModal();
  ComponentRef<TCustomForm> self(this);
  Show();
  // A modal form waits for an answer, as a message box does: automation of the same
  // process may give it through the activation hook.
  CallActivationHook(Handle());
  while (true) {
    Application().ProcessMessages();
    if (self.get() == nullptr) return mrCancel;  // freed by a handler meanwhile
    if (modalResult_ != mrNone) {
      // A refused close clears the result, and the form keeps waiting for a new one.
      if (CloseModal()) break;
      modalResult_ = mrNone;
      continue;
    }
    // With nothing queued and a driver that did not act, the form is cancelled, and the next pass
    // tries to close it.
    if (!HasQueuedMessages() && !Application().DriveModal(*this)) modalResult_ = mrCancel;
  }
  // The modal flag is cleared and forwarded before hiding; with caFree, the posted release frees
  // the form only after ShowModal has returned.
  modal_ = false;
  ForwardModal();
  Hide();
  return modalResult_;
}

// ---- TForm -----------------------------------------------------------------

const ClassInfo& TForm::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TForm>("TForm", &TCustomForm::StaticClassInfo()).creatable().build();
  return info;
}

// ---- TApplication ----------------------------------------------------------

const ClassInfo& TApplication::StaticClassInfo() {
  // Three properties are streamed; HintHidePause and MainForm are not.
  static const ClassInfo info =
      ClassBuilder<TApplication>("TApplication", &TComponent::StaticClassInfo())
          .property("Title", &TApplication::Title, &TApplication::SetTitle)
          .property("HintPause", &TApplication::HintPause, &TApplication::SetHintPause)
          .property("ShowHint", &TApplication::ShowHint, &TApplication::SetShowHint)
          .build();
  return info;
}

void TApplication::ProcessMessages() {
  ox::ProcessMessages();
}

bool TApplication::DriveModal(TCustomForm& form) {
  // With no driver set the answer is false, so a waiting modal form is cancelled.
  return modalDriver_ ? modalDriver_(form) : false;
}

// ---- TScreen ---------------------------------------------------------------

const ClassInfo& TScreen::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TScreen>("TScreen", &TComponent::StaticClassInfo()).build();
  return info;
}

TScreen::TScreen(TComponent* owner) : TComponent(owner), fonts_(std::make_unique<TStringList>()) {
  // Sorting is switched on before any name is added; the second group is passed through Gb before
  // it is added.
  fonts_->SetSorted(true);
  for (const char* font : {"Arial", "Courier New", "MS Sans Serif", "Tahoma", "Times New Roman"})
    fonts_->Add(font);
  for (const char* font : {"宋体", "新宋体", "细明体", "新细明体", "黑体"})
    fonts_->Add(Gb(font));
}

TCustomForm* TScreen::Forms(int index) const {
  // A bad index raises EListError, which reports the index that was asked for.
  if (index < 0 || index >= FormCount())
    throw EListError("Form index out of bounds (" + std::to_string(index) + ")");
  return forms_[static_cast<std::size_t>(index)];
}

void TScreen::AddForm(TCustomForm* form) {
  // No duplicate check is made; RemoveForm erases every occurrence, and does nothing for a form
  // that was never added.
  forms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

void TScreen::SetActive(TCustomForm* form, TWinControl* control) {
  // The active form is always stored, but OnActiveControlChange fires only when the control
  // actually changes.
  activeForm_ = form;
  if (control == activeControl_.get()) return;
  activeControl_ = control;
  OnActiveControlChange(this);
}

// Both objects are function-local statics, created on first use and kept until the program exits.
TApplication& Application() {
  static TApplication application(nullptr);
  return application;
}

TScreen& Screen() {
  static TScreen screen(nullptr);
  return screen;
}

}  // namespace ox
