// The report's typical request, end to end: a host loads the built plug-in by path,
// the person types the year-month, picks the work orders with F2 (the host's lookup
// window answers), ticks the separation box and presses OK; the reference server, over
// TCP or in the host's process, stores the job, and the test reads it back element by element.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/WinMessages.h"
#include "tests/plugin/PluginHost.h"

namespace ox {
namespace {

// A variant as text with wide texts marked: u"..." for UTF-16, "..." for narrow,
// arrays as [low..high: elements], dates as date(...), Booleans as true/false.
std::string Show(const Variant& v) {
  if (v.isArray()) {
    const int low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
    std::string text = "[" + std::to_string(low) + ".." + std::to_string(high) + ":";
    for (int i = low; i <= high; ++i)
      text += (i == low ? " " : ", ") + Show(v[i]);
    return text + "]";
  }
  if (v.isWideText()) {
    std::string text = "u\"";
    for (char c : WideToUtf8(v.asWide()))
      text += static_cast<unsigned char>(c) < 32 ? "#" + std::to_string(c) : std::string(1, c);
    return text + "\"";
  }
  if (v.isNarrowText()) return "\"" + v.asString() + "\"";
  if (v.type() == varDate) return "date(" + FormatDateTime("yyyy/mm/dd hh:nn:ss", v.asDate()) + ")";
  if (v.type() == varBoolean) return v.asBoolean() ? "true" : "false";
  return v.asString();
}

// The server over TCP (false) or made in the host's process (true).
class ReportJobTest : public test::HostedPlugin, public ::testing::WithParamInterface<bool> {
 protected:
  ReportJobTest() : HostedPlugin(GetParam()) {}

  // A key pressed on the window that has the focus, as the keyboard sends it.
  static void Press(HWND window, std::uint16_t key) {
    SetFocusWindow(window);
    SendMessage(window, WM_KEYDOWN, key, 0);
    SendMessage(window, WM_KEYUP, key, 0);
  }
  static void Type(HWND window, std::string_view text) {
    SetFocusWindow(window);
    for (char c : text)
      SendMessage(window, WM_CHAR, static_cast<unsigned char>(c), 0);
  }
  static void Click(HWND window) {
    SendMessage(window, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    SendMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
};

TEST_P(ReportJobTest, TheTypicalRequestIsStoredByTheServerAsTheFormBuiltIt) {
  ASSERT_EQ(controller->CreateForm(test::HostParams(5)), 0);
  controller->SetVisible(-1);
  const HWND form = reinterpret_cast<HWND>(controller->GetHandle());
  const auto child = [form](std::string_view name) {
    const HWND window = FindChildWindow(form, name);
    EXPECT_NE(window, nullptr) << name;
    return window;
  };

  Type(child("ed01"), "202403");
  host->lookupWindow->answers = {VarArrayOf({VarArrayOf({"01", "00001", "first"})}),
                                 VarArrayOf({VarArrayOf({"01", "00009", "last"})})};
  Press(child("edBegin"), VK_F2);
  Press(child("edFinal"), VK_F2);
  Click(child("chk03"));
  Click(child("btnOk"));
  ProcessMessages();

  EXPECT_EQ(host->lookupWindow->requests,
            (std::vector<std::string>{"CSTTB;01;202403;single", "CSTTB;01;202403;single"}));
  ASSERT_TRUE(controller->IsFormFreed());
  EXPECT_EQ(controller->ResultCode, 1);
  EXPECT_NE(std::find(host->asked.begin(), host->asked.end(), "I;000004"), host->asked.end());

  const std::vector<appserver::JobRecord> jobs = server.store().Entries();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(VarToStr(controller->ResultValue), jobs[0].number);
  const Variant& job = jobs[0].job;
  const std::string now = "date(" + FormatDateTime("yyyy/mm/dd hh:nn:ss", Now()) + ")";
  EXPECT_EQ(Show(job[0]), "[1..14: u\"MVAR52\", 14, 8, u\"C01\", u\"tester\", u\"DB01\", " + now +
                              ", u\"MVAR52S.Class1\", u\"R\", 0, " + now + ", u\"\", 1, u\"\"]");
  EXPECT_EQ(Show(job[1]),
            "[1..8: [0..1: u\"选择年月\", u\"ed01\"], [0..1: u\"选择工单单号\", u\"Sp02\"], "
            "[0..1: u\"选择工单单号\", u\"Sp02\"], [0..1: u\"料工费分离\", u\"chk03\"], "
            "[0..1: u\"签核\", u\"grpSignIn\"], [0..1: u\"页脚\", u\"grpNote\"], "
            "[0..1: u\"日期类型\", u\"cboDateType\"], [0..1: u\"制表日期\", u\"edPrintDate\"]]");
  EXPECT_EQ(Show(job[2]),
            "[1..8: u\"2024/03\", [0..2: u\"#4\", u\"01  -00001      \", u\"01  -00009      \"], "
            "u\"A\", u\"Y\", [0..5: u\"每页打印签核\", false, u\"\", u\"\", u\"\", u\"\"], "
            "[0..5: u\"每页打印页脚\", false, u\"\", u\"\", u\"\", u\"\"], "
            "[0..1: 1, u\"公历 YYYYMMDD\"], u\"\"]");
}

INSTANTIATE_TEST_SUITE_P(Servers, ReportJobTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& server) {
                           return server.param ? "InProcess" : "OverTcp";
                         });

}  // namespace
}  // namespace ox
