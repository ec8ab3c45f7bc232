// The form resources the build embeds: every one belongs to a registered form class,
// reads into a live form of that class, and is one of the resource files beside the
// units, written with readable characters rather than character codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "framework/BaseGene.h"
#include "report/ReportClasses.h"
#include "tests/support/TestMachine.h"
#include "ui/FormParser.h"
#include "ui/FormReader.h"
#include "ui/Forms.h"

namespace ox {
namespace {

const ClassInfo& FormClass() {
  return TCustomForm::StaticClassInfo();
}

// The resources of the class chains of every registered form class, each once.
std::set<std::string_view> EmbeddedResources() {
  RegisterReportClasses();
  std::set<std::string_view> resources;
  for (const ClassInfo* info : RegisteredClasses()) {
    if (!info->InheritsFrom(FormClass())) continue;
    for (const ClassInfo* c = info; c != nullptr; c = c->parent())
      if (!c->resource().empty()) resources.insert(c->resource());
  }
  return resources;
}

// The resource files of the product's folders.
std::vector<std::filesystem::path> ResourceFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder :
       {"ui", "controls", "lang", "config", "lib", "net", "framework", "report", "plugin"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(OX_SOURCE_DIR) / folder))
      if (entry.path().extension() == ".dfm") files.push_back(entry.path());
  return files;
}

TEST(FormResourcesTest, EveryRegisteredFormReadsTheResourcesOfItsClassChain) {
  test::TestMachine machine;
  RegisterReportClasses();
  int forms = 0;
  for (const ClassInfo* info : RegisteredClasses()) {
    if (!info->InheritsFrom(FormClass()) || !info->IsCreatable()) continue;
    SCOPED_TRACE(info->name());
    for (const ClassInfo* c = info; c != nullptr; c = c->parent()) {
      if (!c->resource().empty()) {
        EXPECT_EQ(ParseForm(c->resource()).className, c->name());
      }
    }
    Owned<TCustomForm> form{CreateFormOfClass(*info, nullptr)};
    ASSERT_NE(form.get(), nullptr);
    EXPECT_EQ(form->ClassName(), info->name());
    ++forms;
  }
  EXPECT_GE(forms, 3);  // the plain form, the base form and the report's
}

TEST(FormResourcesTest, TheEmbeddedResourcesAreTheReadableResourceFiles) {
  const std::set<std::string_view> embedded = EmbeddedResources();
  const std::vector<std::filesystem::path> files = ResourceFiles();
  EXPECT_EQ(files.size(), embedded.size());
  const std::regex characterCode("#[0-9]{3,}");
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::string text = test::ReadFileText(file);
    EXPECT_TRUE(embedded.contains(text));
    EXPECT_FALSE(std::regex_search(text, characterCode));
  }
}

// The base form read from its resource with one edit.
class TfrmEdited : public TfrmBaseGene {
 public:
  using TfrmBaseGene::TfrmBaseGene;
  static inline std::string resource;

 protected:
  void ResourceTexts(std::vector<std::string_view>& texts) const override {
    TfrmBaseGene::ResourceTexts(texts);
    texts.back() = resource;
  }
};

TEST(FormResourcesTest, AComponentTheClassDeclaresMustBeInTheResourceWithItsClass) {
  test::TestMachine machine;
  struct Case {
    std::string from, to;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"object btnOk: TBitBtn",
       "object btnOkay: TBitBtn",
       {"frmBaseGene.btnOk", "TfrmBaseGene", "TBitBtn", "lacks"}},
      {"object edPrintDate: TMaskEdit",
       "object edPrintDate: TEdit",
       {"frmBaseGene.edPrintDate", "TfrmBaseGene", "TMaskEdit", "a TEdit"}},
  };
  const std::string original(TfrmBaseGene::StaticClassInfo().resource());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    TfrmEdited::resource = original;
    TfrmEdited::resource.replace(original.find(c.from), c.from.size(), c.to);
    try {
      CreateForm<TfrmEdited>(nullptr)->Free();
      ADD_FAILURE() << "created";
    } catch (const EReadError& error) {
      for (const std::string& part : c.said)
        EXPECT_NE(error.Message().find(part), std::string::npos) << error.Message();
    }
  }
  TfrmEdited::resource = original;
  CreateForm<TfrmEdited>(nullptr)->Free();
}

}  // namespace
}  // namespace ox
