// Scheme texts of arbitrary bytes applied to the material variance form: applying never
// crashes, and the value text the form then saves has exactly one line per entry of its
// control list, whatever the controls were given (separators inside values never make
// lines of their own).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "report/MVAR52CF.h"
#include "ui/Dialogs.h"

namespace {

ox::TfrmMVAR52& Form() {
  static ox::TfrmMVAR52* form = [] {
    auto* made = ox::CreateForm<ox::TfrmMVAR52>(nullptr);
    made->SetModulePath("C:\\Prog\\MVAR52C.so");
    made->InitProgram();
    made->BuildSchemeControlList();
    return made;
  }();
  return *form;
}

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input = ox::fuzz::TextUnderCodePage(data, size);
  ox::TfrmMVAR52& form = Form();
  // Up to the first NUL a control list of the fuzzer's own, then the value text; without
  // a NUL the value text for the form's own list.
  const std::size_t nul = input.find('\0');
  const std::string controls =
      nul == std::string_view::npos ? form.SchemeControls : std::string(input.substr(0, nul));
  const std::string values(nul == std::string_view::npos ? input : input.substr(nul + 1));
  form.ApplySchemeText(controls, values);
  const std::string saved = form.SchemeValueText(form.SchemeControls);
  ox::fuzz::Check(Count(saved, "\r\n") == Count(form.SchemeControls, ";"));
  ox::HeadlessMessages().Reset();
  return 0;
}
