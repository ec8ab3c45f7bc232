/*
 * Drives the Qt lookup dialog through ChooseLookupRows on an offscreen platform and checks the
 * rows it returns. A zero-delay timer is queued before the blocking call, so it runs inside the
 * dialog's own event loop. There it finds the dialog as the active modal widget and lets each test
 * search, select and press buttons by their object names. One QApplication serves the whole suite.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "outside/host/LookupDialog.h"

namespace ox::host {
namespace {

class LookupDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The platform has to be chosen before QApplication is built, so the suite runs without a
    // display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication needs argc and argv to stay valid for as long as it lives, so they are statics
    // rather than locals.
    static int argc = 1;
    static char name[] = "lookup_test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: Qt's own objects outlive the statics' destruction.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
  }

  // Shows the rows; `act` runs on the dialog once it is up.
  static std::vector<int> Choose(bool multi, std::function<void(QWidget&)> act) {
    // The timer fires once the modal dialog's event loop is running, which is why
    // activeModalWidget finds the dialog there.
    QTimer::singleShot(0, [act] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
    });
    // Blocks until the dialog closes. The rows come back numbered from one: table row 2 is
    // returned as 3.
    return ChooseLookupRows("WO", rows, multi);
  }

  static QTableWidget& Table(QWidget& dialog) { return *dialog.findChild<QTableWidget*>("rows"); }

  static inline const LookupWindow::Rows rows{
      {"WO-0001", "成品甲"}, {"WO-0002", "成品乙"}, {"WO-0103", "成品丙"}, {"WO-0104", "半成品"}};
};

// Typing "WO-01" hides WO-0001 and WO-0002 and keeps WO-0103 and WO-0104. selectAll then takes
// only the shown rows, which are returned as 3 and 4.
TEST_F(LookupDialogTest, PicksTheSelectedRowsAmongThoseTheSearchKeeps) {
  const std::vector<int> picked = Choose(true, [](QWidget& dialog) {
    EXPECT_EQ(Table(dialog).rowCount(), 4);
    QTest::keyClicks(dialog.findChild<QLineEdit*>("search"), "WO-01");
    EXPECT_TRUE(Table(dialog).isRowHidden(0));
    EXPECT_FALSE(Table(dialog).isRowHidden(2));
    Table(dialog).selectAll();
    dialog.findChild<QPushButton*>("ok")->click();
  });
  EXPECT_EQ(picked, (std::vector<int>{3, 4}));
}

// Table row 1 is returned as 2. Cancel returns nothing even while a row is selected.
TEST_F(LookupDialogTest, ASingleLookupTakesOneRowAndCancelTakesNone) {
  EXPECT_EQ(Choose(false,
                   [](QWidget& dialog) {
                     Table(dialog).selectAll();  // a single lookup selects one row at most
                     Table(dialog).selectRow(1);
                     dialog.findChild<QPushButton*>("ok")->click();
                   }),
            std::vector<int>{2});
  EXPECT_EQ(Choose(true,
                   [](QWidget& dialog) {
                     Table(dialog).selectRow(1);
                     dialog.findChild<QPushButton*>("cancel")->click();
                   }),
            std::vector<int>{});
}

}  // namespace
}  // namespace ox::host
