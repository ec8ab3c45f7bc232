// The reference host with the form in a real window, driven by a person's synthetic
// keys and clicks on the Qt widgets (run under xvfb-run): the job the in-process server
// stores is the one the headless host stores for the same steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>

#include "outside/host/HostSession.h"
#include "outside/host/HostWindow.h"
#include "tests/host/HostProcess.h"

namespace ox::host {
namespace {

// The same steps without a window, through the host's script.
constexpr const char* kHeadlessSteps = R"(open
show
set ed01 2024/05
choose 2
key F2 Sp02.edBegin
choose 4
key F2 Sp02.edFinal
check chk03
answer OK
click btnOk
dump job
)";

QWidget* Find(QWidget& window, const char* path) {
  QWidget* found = &window;
  for (const QString& name : QString::fromUtf8(path).split('.')) {
    found = found->findChild<QWidget*>(name);
    if (found == nullptr) ADD_FAILURE() << "no widget " << path;
    if (found == nullptr) return &window;
  }
  return found;
}

void Click(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

// A click into the edit and F2; the lookup dialog that opens gets its row picked and OK.
void LookUp(QWidget* edit, int row) {
  Click(edit);
  QTimer::singleShot(0, [row] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* rows = dialog->findChild<QTableWidget*>("rows");
    ASSERT_NE(rows, nullptr) << dialog->metaObject()->className() << " "
                             << dialog->windowTitle().toStdString();
    const QRect cell = rows->visualRect(rows->model()->index(row - 1, 0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseClick(dialog->findChild<QPushButton*>("ok"), Qt::LeftButton);
  });
  QTest::keyClick(edit, Qt::Key_F2);
}

// The job without the times it was made at.
nlohmann::json Timeless(nlohmann::json job) {
  for (nlohmann::json& item : job[0]["items"])
    if (item.is_object() && item.contains("date")) item = nullptr;
  return job;
}

TEST(HostWindowTest, ThePersonsStepsInTheWindowStoreTheHeadlessJob) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  test::HostProcess host;
  const test::HostRun headless = host.Run({}, kHeadlessSteps);
  ASSERT_EQ(headless.exitCode, 0) << headless.errors << headless.output;
  const nlohmann::json expected = headless.lines.back()["job"];
  ASSERT_FALSE(expected.is_null()) << headless.output;

  setenv("OX_DRIVE_C", host.driveC().c_str(), 1);
  setenv("OX_ACP", "936", 1);
  unsetenv("OX_BACKEND");
  HostOptions options;
  options.plugin = test::HostProcess::Bin() / "MVAR52C.so";
  options.scripts = test::HostProcess::Bin() / "host-sample";
  options.data = host.folder() / "window-host";
  HostSession session(options);
  UseLookupDialog(session);
  ASSERT_EQ(session.Open(), 0);
  session.SetVisible(true);
  QApplication::processEvents();
  QWidget* form = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->objectName() == "frmMVAR52") form = window;
  ASSERT_NE(form, nullptr) << "the form has no window";

  QWidget* yearMonth = Find(*form, "ed01");
  Click(yearMonth);
  QTest::keyClick(yearMonth, Qt::Key_Home);
  QTest::keyClicks(yearMonth, "202405");
  ASSERT_NE(qobject_cast<QLineEdit*>(yearMonth), nullptr) << "ed01 is no edit";
  EXPECT_EQ(qobject_cast<QLineEdit*>(yearMonth)->text(), "2024/05");
  LookUp(Find(*form, "Sp02.edBegin"), 2);
  LookUp(Find(*form, "Sp02.edFinal"), 4);
  Click(Find(*form, "chk03"));
  session.boxAnswers.push_back("OK");
  Click(Find(*form, "btnOk"));
  QApplication::processEvents();
  ProcessMessages();

  const nlohmann::json stored = session.StoredJob();
  ASSERT_FALSE(stored.is_null()) << session.Messages().dump();
  EXPECT_EQ(Timeless(stored["job"]), Timeless(expected["job"]));
}

}  // namespace
}  // namespace ox::host
