// A job array from the wire, as the server module receives it: reading its conditions
// and its year-month (in the company's default date layout) either succeeds or raises
// Exception, and conditions read lay out as a report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "net/WireCodec.h"
#include "outside/module/ReportTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ox::Variant job;
  try {
    job = ox::net::DecodeVariant(bytes, {.maxDepth = 16, .maxElements = 4096});
  } catch (const ox::net::EWireError&) {
    return 0;
  }
  try {
    ox::module::VarianceReport report{ox::module::ReadConditions(job), {}, {}};
    report.conditions.yearMonth = ox::module::YearMonthOf(report.conditions.yearMonth, {});
    ox::fuzz::Check(!ox::module::LayOut(report).rows.empty());
  } catch (const ox::Exception&) {
  }
  return 0;
}
