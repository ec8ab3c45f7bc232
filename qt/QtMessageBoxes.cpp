/*
 * Shows a MessageBoxRequest as a modal QMessageBox and turns the pressed button back into the
 * model's modal result. The activation hook gets the first chance to answer. Otherwise the box is
 * built from the request's icon, text, optional font, buttons and position, and a map from each
 * added Qt button to its model button translates the click.
 */
#include "qt/QtMessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <map>

#include "qt/QtApplication.h"
#include "qt/QtFonts.h"
#include "qt/QtText.h"
#include "ui/MessageBoxWindow.h"

namespace ox::qtui {

namespace {

// The framework's own button captions.
constexpr std::array<const char*, mbHelp + 1> kCaptions = {
    "&Yes",    "&No",  "OK",         "Cancel",      "&Abort", "&Retry",
    "&Ignore", "&All", "N&o to All", "Yes to &All", "&Help"};

// Maps a model button to the Qt role that decides where the button is placed; buttons not listed
// here, such as Retry and Ignore, become action buttons.
QMessageBox::ButtonRole RoleOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
    case mbYesToAll:
    case mbAll:
      return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
      return QMessageBox::NoRole;
    case mbOK:
      return QMessageBox::AcceptRole;
    case mbCancel:
    case mbAbort:
      return QMessageBox::RejectRole;
    case mbHelp:
      return QMessageBox::HelpRole;
    default:
      return QMessageBox::ActionRole;
  }
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

TModalResult QtMessageBoxes::Show(const MessageBoxRequest& request) {
  if (const std::optional<TModalResult> answer = AnswerByActivationHook(request)) return *answer;
  EnsureApplication();
  QMessageBox box(IconOf(request.type), FromNarrow(request.caption), FromNarrow(request.text));
  // A font is applied only when the request names one; a zero height keeps the default height of
  // TFont.
  if (!request.font.name.empty()) {
    TFont font;
    font.SetName(request.font.name);
    if (request.font.height != 0) font.SetHeight(request.font.height);
    font.SetCharset(request.font.charset);
    box.setFont(ToQFont(font));
  }
  // The keys are the pointers addButton returns, so clickedButton can be looked up after exec.
  std::map<QAbstractButton*, TMsgDlgBtn> buttons;
  for (TMsgDlgBtn button : request.buttons) {
    // A caption given in the request replaces the framework's caption, which is found by using the
    // button value as an index into kCaptions.
    const auto caption = request.captions.find(button);
    QPushButton* real =
        box.addButton(caption != request.captions.end() ? FromNarrow(caption->second)
                                                        : QString::fromUtf8(kCaptions[button]),
                      RoleOf(button));
    buttons[real] = button;
    if (request.defaultButton == button) box.setDefaultButton(real);
    if (request.cancelButton == button) box.setEscapeButton(real);
  }
  if (request.x >= 0 && request.y >= 0) box.move(request.x, request.y);
  // A button that closes nothing (Help) leaves the box up.
  while (true) {
    box.exec();
    const auto pressed = buttons.find(box.clickedButton());
    // If no mapped button was clicked (for example, the box was closed from its title bar), the
    // cancel button's result is used, or mrCancel when the request names no cancel button.
    if (pressed == buttons.end()) {
      return request.cancelButton ? ModalResultOf(*request.cancelButton) : mrCancel;
    }
    // A button whose model result is mrNone falls through to exec again, so the box reappears.
    if (ModalResultOf(pressed->second) != mrNone) return ModalResultOf(pressed->second);
  }
}

}  // namespace ox::qtui
