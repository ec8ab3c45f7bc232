// The lossless JSON form of Variants: every kind tells itself apart from the others.
#include <gtest/gtest.h>

#include "outside/host/VariantJson.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "tests/support/TestMachine.h"

namespace ox::host {
namespace {

// Each case pairs a Variant with its expected dump. Plain JSON is used where no other kind shares
// that form; otherwise the value is an object tagged by its kind.
TEST(VariantJsonTest, EveryKindHasAFormOfItsOwn) {
  const ox::test::TestMachine machine(936);
  // Its bounds are 1..2, so the dump adds "low" beside the items.
  Variant fromOne = VarArrayCreate({1, 2});
  fromOne[1] = 7;
  fromOne[2] = u"x";
  // Rows 0..1 by columns 2..3: a 2 by 2 grid whose unset cells dump as empty.
  Variant grid = VarArrayCreate({0, 1, 2, 3});
  grid(0, 2) = 1;
  grid(1, 3) = u"b";
  const struct {
    Variant value;
    const char* json;
  } cases[] = {
      {Variant(), R"({"empty":true})"},
      {Variant::Null(), "null"},
      {Variant(5), "5"},
      {Variant(std::int64_t{1} << 40), R"({"int64":1099511627776})"},
      {Variant(true), "true"},
      {Variant(2.5), R"({"double":2.5})"},
      {Variant(u"宽\x04"), R"("宽\u0004")"},
      {Variant(Gb("窄")), R"({"narrow":"窄"})"},
      {VarArrayOf({1, u"a", VarArrayOf({})}), R"([1,"a",[]])"},
      {fromOne, R"({"items":[7,"x"],"low":1})"},
      {grid, R"({"columns":2,"low":[0,2],"rows":[[1,{"empty":true}],[{"empty":true},"b"]]})"},
      {Variant::FromDate(EncodeDate(2024, 5, 1) + 0.5),
       R"({"date":"2024/05/01 12:00:00.000","serial":45413.5})"},
  };
  for (const auto& [value, json] : cases)
    EXPECT_EQ(VariantToJson(value).dump(), json) << json;
}

}  // namespace
}  // namespace ox::host
