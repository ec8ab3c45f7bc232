// The declared defaults of published properties against the objects themselves, over
// every class a form resource can name: a writer leaves a property out when it holds
// its declared default, so a default that a fresh object does not hold changes the
// value across a write and a read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/MVAR52CF.h"
#include "report/ReportClasses.h"
#include "tests/support/TestMachine.h"
#include "ui/FormReader.h"
#include "ui/FormWriter.h"
#include "ui/Forms.h"

namespace ox {
namespace {

using ::testing::IsEmpty;

std::vector<const ClassInfo*> CreatableClasses() {
  RegisterReportClasses();
  std::vector<const ClassInfo*> classes;
  for (const ClassInfo* info : RegisteredClasses())
    if (info->IsCreatable()) classes.push_back(info);
  return classes;
}

// "Name=value" for every value property of the object and of the sub-objects it holds
// (not the components it refers to), each read as it is stored.
void PublishedValues(const TObject& object, const std::string& prefix,
                     std::vector<std::string>& values, int depth = 0) {
  for (const PropInfo* prop : object.classInfo().Properties()) {
    const std::string name = prefix + prop->name;
    if (prop->kind == PropKind::Method) continue;
    if (prop->kind != PropKind::Class) {
      values.push_back(name + "=" + GetPropValue(object, *prop, false).asString());
      continue;
    }
    const TObject* sub = prop->getObject(object);
    if (sub == nullptr || dynamic_cast<const TComponent*>(sub) != nullptr || depth > 3) continue;
    PublishedValues(*sub, name + ".", values, depth + 1);
  }
}

std::vector<std::string> PublishedValues(const TObject& object) {
  std::vector<std::string> values;
  PublishedValues(object, "", values);
  return values;
}

// The values that differ: "written | read".
std::vector<std::string> Changed(const TObject& written, const TObject& read) {
  const std::vector<std::string> before = PublishedValues(written);
  const std::vector<std::string> after = PublishedValues(read);
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    const std::string a = i < before.size() ? before[i] : "";
    const std::string b = i < after.size() ? after[i] : "";
    if (a != b) changed.push_back(a + " | " + b);
  }
  return changed;
}

// The ordinal a form writer compares with the declared default (a flag as 0 or 1).
std::int64_t Ordinal(const TObject& object, const PropInfo& prop) {
  const Variant value = prop.get(object);
  return prop.kind == PropKind::Boolean ? (value.asBoolean() ? 1 : 0) : value.asInt64();
}

TEST(PublishedDefaultsTest, AFreshObjectHoldsEveryDeclaredDefault) {
  test::TestMachine machine;
  for (const ClassInfo* info : CreatableClasses()) {
    Owned<TComponent> fresh{info->Create(nullptr)};
    for (const PropInfo* prop : info->Properties()) {
      if (!prop->defaultValue) continue;
      EXPECT_EQ(Ordinal(*fresh, *prop), *prop->defaultValue) << info->name() << "." << prop->name;
    }
  }
}

// Each class as the top object of a resource (a form as its resources make it). A
// control made of parts it owns (a labelled edit, a selection panel) and a form with
// components are left to the form test: as a top object, their parts would be written
// as components of their own.
TEST(PublishedDefaultsTest, AFreshObjectWrittenAndReadBackHoldsTheSameValues) {
  test::TestMachine machine;
  for (const ClassInfo* info : CreatableClasses()) {
    SCOPED_TRACE(info->name());
    Owned<TComponent> fresh{info->InheritsFrom(TCustomForm::StaticClassInfo())
                                ? CreateFormOfClass(*info, nullptr)
                                : info->Create(nullptr)};
    if (fresh->ComponentCount() > 0) continue;
    // As a resource leaves it: a label takes the size of its caption once loaded.
    fresh->SetLoading(true);
    fresh->Loaded();
    fresh->SetName("Fresh");
    const std::string written = WriteComponentResource(*fresh);
    const Owned<TComponent> read = CreateComponentFromResource(written, nullptr);
    EXPECT_THAT(Changed(*fresh, *read), IsEmpty()) << written;
  }
}

TEST(PublishedDefaultsTest, TheReportFormWrittenAndReadBackHoldsTheSameValues) {
  test::TestMachine machine;
  const Owned<TfrmMVAR52> form{CreateForm<TfrmMVAR52>(nullptr)};
  const std::string written = WriteComponentResource(*form);
  const Owned<TComponent> read = CreateComponentFromResource(written, nullptr);
  EXPECT_THAT(Changed(*form, *read), IsEmpty());
  // The order of the components follows the parents as written, so they pair by name.
  ASSERT_EQ(read->ComponentCount(), form->ComponentCount());
  for (int i = 0; i < form->ComponentCount(); ++i) {
    const TComponent& component = *form->Components(i);
    SCOPED_TRACE(component.Name());
    const TComponent* again = read->FindComponent(component.Name());
    ASSERT_NE(again, nullptr);
    EXPECT_THAT(Changed(component, *again), IsEmpty());
  }
}

}  // namespace
}  // namespace ox
