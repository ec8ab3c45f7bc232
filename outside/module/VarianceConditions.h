// The conditions of a material variance job, read from the job array the client hands
// the server module.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "framework/DateFields.h"
#include "platform/Variant.h"

namespace ox::module {

// A work order as the condition panel shows it: type and number.
using OrderKey = std::pair<std::string, std::string>;

// A footnote or sign-off block: on every page or once, its code and three lines.
struct PrintBlock {
  bool everyPage = false;
  std::string code;
  std::array<std::string, 3> lines;
};

struct VarianceConditions {
  std::string requestNo;
  std::string reportID;
  std::string company;
  std::string yearMonth;            // as the job holds it; YearMonthOf reads it
  bool orderList = false;           // a list of orders rather than a range
  OrderKey rangeBegin, rangeFinal;  // an empty side leaves the range open there
  std::vector<OrderKey> orders;     // the list
  std::string lookupMode;           // "A" or "B", as the orders were picked
  bool apart = false;               // material, labour and overhead apart
  PrintBlock signIn, note;
  std::string dateType;
};

// The conditions of a job array (the 12-element array of a report or query job, or the
// 7-element one of kind "B"); raises Exception with the reason when they are not sound.
VarianceConditions ReadConditions(const Variant& job);

// The job's year-month as "YYYYMM": the form sends it as shown in the company's date
// layout ("2024/05", "05/2024", "113/05"), a periodic run as "YYYYMM". Raises Exception
// when it is no year and month.
std::string YearMonthOf(const std::string& text, const DateSettings& layout);

// "01  -00001      " -> {"01", "00001"}.
OrderKey ParseOrderKey(const std::string& text);

}  // namespace ox::module
