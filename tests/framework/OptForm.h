// A small job form on the option form for the schedule and submission tests: a date
// condition (an edit), a date range (a selection panel) and a year-month condition,
// before the print date; the date is required. Made the way the controller makes it
// for program "MVAR52" of company C01, with the host's settings and message texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/SelectPnl.h"
#include "framework/BaseOpt.h"
#include "platform/DateTime.h"
#include "tests/framework/FormHost.h"
#include "tests/support/TestMachine.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/MaskEdit.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"

namespace ox::test {

inline constexpr std::string_view kOptResource = R"(inherited frmMVAopt: TfrmMVAopt
  inherited pgOption: TExtPageControl
    inherited tsOption1: TTabSheet
      object lblDay: TLabel
        Left = 8
        Top = 12
        Caption = '结账日期'
      end
      object edDay: TMaskEdit
        Left = 70
        Top = 8
        Width = 85
        TabOrder = 0
      end
      object spDates: TSelectPanel
        Left = 8
        Top = 40
        Caption = '单据日期'
        TabOrder = 1
      end
      object lblMonth: TLabel
        Left = 8
        Top = 132
        Caption = '选择年月'
      end
      object edMonth: TMaskEdit
        Left = 70
        Top = 128
        Width = 60
        TabOrder = 2
      end
    end
  end
end
)";

class TfrmMVAopt : public TfrmBaseOpt {
 public:
  OX_CLASS_INFO()
  using TfrmBaseOpt::TfrmBaseOpt;

  void InitProgram() override {
    TfrmBaseOpt::InitProgram();
    SetDateFieldNames("edDay,spDates");
    SetYearMonthFieldNames("edMonth");
    AddEntries(3);
  }
  template <typename T>
  T& Find(std::string_view name) const {
    auto* found = dynamic_cast<T*>(FindComponent(name));
    if (found == nullptr) throw EComponentError("No " + std::string(name));
    return *found;
  }
  bool GetParamDescriptions(Variant& descs, int offset) override {
    if (!TfrmBaseOpt::GetParamDescriptions(descs, offset)) return false;
    descs[1] = VarArrayOf({Find<TControl>("lblDay").Caption(), "edDay"});
    descs[2] = VarArrayOf({Find<TControl>("spDates").Caption(), "spDates"});
    descs[3] = VarArrayOf({Find<TControl>("lblMonth").Caption(), "edMonth"});
    return true;
  }
  bool GetParamValues(Variant& values, int offset) override {
    if (!TfrmBaseOpt::GetParamValues(values, offset)) return false;
    values[1] = NormalizeDate(Find<TControl>("edDay").Text());
    GetPanelValue(Find<TSelectPanel>("spDates"), values, 2);
    values[3] = NormalizeYearMonth(Find<TControl>("edMonth").Text());
    return true;
  }

 protected:
  void ResourceTexts(std::vector<std::string_view>& texts) const override {
    TfrmBaseOpt::ResourceTexts(texts);
    texts.push_back(kOptResource);
  }
};

inline const ClassInfo& TfrmMVAopt::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmMVAopt>("TfrmMVAopt", &TfrmBaseOpt::StaticClassInfo()).build();
  return info;
}

// The form of a test, with the host it runs in.
class OptFormTest : public ::testing::Test {
 protected:
  OptFormTest() {
    HeadlessMessages().Reset();
    host->messages = {{"E000005", "E5 %s|%s"},      {"E000013", "E13 %s"}, {"I000004", "I4 %s"},
                      {"E100082", "E100082 %s|%s"}, {"I000009", "date"},   {"I000010", "time"},
                      {"E000037", "required"}};
  }
  ~OptFormTest() override {
    if (TfrmBaseOpt* made = form.get()) made->Free();
    HeadlessMessages().Reset();
  }

  // A form of class T with the host's settings read and its program initialised; the
  // conditions filled: the day 2024/05/01, the dates 2024/04/01 to 2024/04/30 and the
  // month 2024/04. Without InitForm, so no server is connected.
  template <typename T = TfrmMVAopt>
  T& Make() {
    T* made = CreateForm<T>(nullptr);
    form = made;
    Host(*made);
    made->InitProgram();
    FillConditions();
    return *made;
  }
  void Host(TfrmBaseOpt& made) {
    made.HostObject = Variant(DispatchPtr(host));
    made.Counter = OleCall(made.HostObject, "Com_Counter", {});
    std::string allSettings;
    made.GetSystemSetting("", allSettings);
    made.UserID = "tester";
    made.CompanyID = "C01";
    made.DbName = "DB01";
    made.SetModulePath("C:\\Prog\\MVAR52C.so");
  }
  void FillConditions() {
    if (form->FindComponent("edDay") == nullptr) return;
    form->SetRequiredFields("edDay");
    Text("edDay", "2024/05/01");
    auto& dates = Part<TSelectPanel>("spDates");
    dates.edBegin()->SetText("2024/04/01");
    dates.edFinal()->SetText("2024/04/30");
    Text("edMonth", "2024/04");
  }
  // The company's date layout, read again by the form.
  void UseLayout(const std::string& format, const std::string& separator) {
    settings->values = {{"Sys001", format}, {"Sys002", separator}};
    std::string ignored;
    form->GetSystemSetting("", ignored);
  }

  // A component of the form by name.
  template <typename T>
  T& Part(std::string_view name) const {
    auto* found = dynamic_cast<T*>(form->FindComponent(name));
    if (found == nullptr) throw EComponentError("No " + std::string(name));
    return *found;
  }
  void Text(std::string_view control, const std::string& text) const {
    Part<TWinControl>(control).SetText(text);
  }
  std::string Text(std::string_view control) const { return Part<TWinControl>(control).Text(); }
  void Check(std::string_view button) const { Part<TRadioButton>(button).SetChecked(true); }
  // Presses the schedule button as a person does: down (or up), then its click.
  void Period(bool down) const {
    form->btnPeriod()->SetDown(down);
    form->btnPeriod()->Click();
  }
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& record : HeadlessMessages().Records())
      texts.push_back(record.request.text);
    return texts;
  }

  TestMachine machine{936};
  std::shared_ptr<Settings> settings = std::make_shared<Settings>();
  std::shared_ptr<test::Host> host = std::make_shared<test::Host>(settings);
  ComponentRef<TfrmBaseOpt> form;
};

}  // namespace ox::test
