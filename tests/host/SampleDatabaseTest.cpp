// The host's sample database follows its scripts: made when missing, made again when the
// scripts changed (an older build's database lacks their tables), kept otherwise.
#include "outside/host/SampleDatabase.h"

#include <gtest/gtest.h>

#include "tests/support/TestMachine.h"

namespace ox::host {
namespace {

class SampleDatabaseTest : public ::testing::Test {
 protected:
  std::string Count(const char* table) const {
    const SampleDatabase db(file, scripts);
    return db.Column((std::string("SELECT count(*) FROM ") + table).c_str(), {}).front();
  }

  test::TempDir folder;
  std::filesystem::path scripts = folder.path() / "scripts";
  std::filesystem::path file = folder.path() / "sample.db";
};

TEST_F(SampleDatabaseTest, IsMadeAgainOnlyWhenItsScriptsChanged) {
  folder.Write("scripts/01.sql", "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
  EXPECT_EQ(Count("t"), "1");
  SampleDatabase(file, scripts).Column("INSERT INTO t VALUES (2)", {});
  EXPECT_EQ(Count("t"), "2");  // the same scripts: what was written stays

  folder.Write("scripts/02.sql", "CREATE TABLE u (y); INSERT INTO u VALUES (3);");
  EXPECT_EQ(Count("u"), "1");  // other scripts: their new table is there
  EXPECT_EQ(Count("t"), "1");  // and the rest is the scripts' again
}

TEST_F(SampleDatabaseTest, AFailingScriptLeavesNoDatabase) {
  folder.Write("scripts/01.sql", "CREATE TABLE t (x); NOT SQL;");
  EXPECT_THROW(SampleDatabase(file, scripts), ESampleDataError);
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace ox::host
