// mvar52-shot: renders the forms of the report plug-in to PNG files with the Qt
// backend on the offscreen platform: the report form on each of its pages, the period
// page, the running window and a message box. The form is the one the stand-alone
// program shows (the same classes the plug-in holds).
#include <CLI/CLI.hpp>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "framework/RunningWinCF.h"
#include "platform/CodePage.h"
#include "platform/Machine.h"
#include "qt/QtBackend.h"
#include "qt/QtPeers.h"
#include "report/MVAR52CF.h"
#include "ui/PageControl.h"

namespace {

using namespace ox;

class Shots {
 public:
  explicit Shots(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Saves what the control's window shows now.
  void Save(const TControl& control, const std::string& name) {
    QApplication::processEvents();
    QWidget* widget = qtui::WidgetOf(control.Peer());
    if (widget == nullptr) throw Exception(control.Name() + " has no window to render");
    Write(*widget, name);
  }

  void Write(QWidget& widget, const std::string& name) {
    const std::filesystem::path file = folder_ / (name + ".png");
    if (!widget.grab().save(QString::fromStdString(file.string())))
      throw Exception("cannot write " + file.string());
    std::cout << file.string() << "\n";
  }

 private:
  std::filesystem::path folder_;
};

// The report form on every page whose tab shows.
void ShootPages(TfrmMVAR52& form, Shots& shots) {
  auto* pages = dynamic_cast<TPageControl*>(form.FindComponent("pgOption"));
  if (pages == nullptr) throw Exception("the form has no page control");
  for (int i = 0, shown = 0; i < pages->PageCount(); ++i) {
    if (!pages->Pages(i)->TabVisible()) continue;
    pages->SetActivePageIndex(i);
    shots.Save(form, "mvar52-page" + std::to_string(++shown));
  }
  pages->SetActivePageIndex(0);
}

// The period page (its tab shows while the period button is down; without a host the
// form refuses periodic jobs, so the page is opened directly).
void ShootPeriod(TfrmMVAR52& form, Shots& shots) {
  auto* pages = dynamic_cast<TPageControl*>(form.FindComponent("pgOption"));
  auto* period = dynamic_cast<TTabSheet*>(form.FindComponent("tsPeriodOption"));
  if (pages == nullptr || period == nullptr) throw Exception("the form has no period page");
  const bool tabVisible = period->TabVisible();
  period->SetTabVisible(true);
  pages->SetActivePage(period);
  shots.Save(form, "mvar52-period");
  pages->SetActivePageIndex(0);
  period->SetTabVisible(tabVisible);
}

// The running window as the report form shows it while a report opens.
void ShootRunning(Shots& shots) {
  Owned<TfrmRunningWinC> running{CreateForm<TfrmRunningWinC>(nullptr)};
  running->Show();
  running->SetAnimateActive(true);
  shots.Save(*running, "running");
}

// Without its host the form says so in boxes while it opens; they are answered with
// their first button, as nobody is there to read them. The box to render is let through.
bool answeringBoxes = true;

void AnswerBox(HWND window) {
  if (!answeringBoxes || GetWindowClassName(window) != "TMessageForm") return;
  for (HWND child : GetChildWindows(window))
    if (GetWindowClassName(child) == "TButton") return SendMessage(child, BM_CLICK, 0, 0), void();
}

// A box as the form asks it; rendered once it shows, then closed.
void ShootMessage(TfrmMVAR52& form, Shots& shots) {
  answeringBoxes = false;
  QTimer::singleShot(0, [&shots] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    shots.Write(*box, "message");
    box->close();
  });
  form.ShowMessageBox(Gb("确实要删除此方案吗？") + Gb("月结方案"), mtConfirmation, {mbYes, mbNo});
  answeringBoxes = true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"mvar52-shot: the report plug-in's forms as PNG files"};
  std::filesystem::path folder = ".";
  std::vector<std::string> forms{"pages", "period", "running", "message"};
  app.add_option("--out", folder, "folder of the PNG files")->check(CLI::ExistingDirectory);
  app.add_option("forms", forms, "what to render: pages, period, running, message")
      ->check(CLI::IsMember({"pages", "period", "running", "message"}));
  CLI11_PARSE(app, argc, argv);

  // Rendered offscreen whatever the display, in the system's own code page.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("OX_BACKEND", "qt", 1);
  setenv("OX_ACP", "936", 0);
  try {
    if (!qtui::RegisterQtBackend()) throw Exception("the Qt backend is not in force");
    SetActivationHook(&AnswerBox);
    Shots shots(folder);
    Owned<TfrmMVAR52> form{CreateForm<TfrmMVAR52>(nullptr)};
    // The program code comes from the file name, as for the stand-alone program.
    form->SetModulePath((RunningProgramFile().parent_path() / "MVAR52C").string());
    form->Show();
    for (const std::string& name : forms) {
      if (name == "pages") ShootPages(*form, shots);
      if (name == "period") ShootPeriod(*form, shots);
      if (name == "running") ShootRunning(shots);
      if (name == "message") ShootMessage(*form, shots);
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "mvar52-shot: " << error.what() << "\n";
    return 1;
  }
}
