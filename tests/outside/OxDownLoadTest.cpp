// The downloader library as the client loads it by name: server stamps against the
// local file, archives fetched from a folder or a web server on 127.0.0.1, and archives
// unpacked all or nothing, hostile ones refused without a byte written anywhere.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/WinPath.h"
#include "tests/support/ArchiveFiles.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WebFolder.h"
#include "update/OxDownLoadNewFileU.h"

namespace ox {
namespace {

namespace fs = std::filesystem;

// Sets a file's modification time to a local date and time.
void SetModified(const fs::path& file, int year, int month, int day, int hour, int minute,
                 int second) {
  std::tm moment{};
  moment.tm_year = year - 1900;
  moment.tm_mon = month - 1;
  moment.tm_mday = day;
  moment.tm_hour = hour;
  moment.tm_min = minute;
  moment.tm_sec = second;
  moment.tm_isdst = -1;
  const std::time_t time = std::mktime(&moment);
  const utimbuf times{time, time};
  ASSERT_EQ(utime(file.c_str(), &times), 0);
}

// Every file and folder below `root`, relative to it.
std::set<std::string> Listing(const fs::path& root) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    names.insert(fs::relative(entry.path(), root).string());
  return names;
}

class OxDownLoadTest : public ::testing::Test {
 protected:
  OxDownLoadTest() { ForceDirectories("C:\\Temp"); }
  fs::path Native(std::string_view winPath) const { return ToNativePath(winPath); }

  test::TestMachine machine{936};
  const TOxDownLoad loader;
  std::string errorText;
};

TEST_F(OxDownLoadTest, TheServerCopyIsNewerOnlyWhenItsStampIsLaterThanTheLocalFile) {
  const fs::path module = machine.WriteFile("C:\\App\\S_PKG\\MOD.so", "old");
  SetModified(module, 2024, 3, 5, 10, 0, 0);
  struct Case {
    const char* stamp;
    bool newer;
  };
  const Case cases[] = {
      {"2024/03/05 10:00:01", true},
      {"2024-03-05 10:00:00", false},
      {"20240305095959", false},
      {"20240306", true},
      {"2024-03-05T10:20:30.456", true},
      {"2024/3/5 9:0:0", false},
      {"", false},
      {"yesterday", false},
      {"2024/02/30 12:00:00", false},
      {"2024/13/01", false},
      {"2024/03/05 24:00:00", false},
      {"99999999999999999999", false},
  };
  for (const Case& c : cases) {
    // The ".dll" name the client uses stands for the library file of this system.
    EXPECT_EQ(loader.CompareFile(c.stamp, "C:\\App\\S_PKG\\mod.dll"), c.newer) << c.stamp;
  }
  // A missing local file is fetched, unless the stamp tells nothing.
  EXPECT_TRUE(loader.CompareFile("2000-01-01 00:00:00", "C:\\App\\S_PKG\\NONE.DLL"));
  EXPECT_FALSE(loader.CompareFile("", "C:\\App\\S_PKG\\NONE.DLL"));
}

TEST_F(OxDownLoadTest, AnArchiveIsFetchedFromAFolderPath) {
  machine.WriteFile("C:\\Pkg\\mod.dll.zip", "archive bytes");
  ASSERT_TRUE(loader.DownLoadFile("C:\\Pkg\\mod.dll.zip", "C:\\Temp\\MOD.DLL.zip", errorText));
  EXPECT_EQ(test::ReadFileText(Native("C:\\Temp\\MOD.DLL.zip")), "archive bytes");

  EXPECT_FALSE(loader.DownLoadFile("C:\\Pkg\\none.zip", "C:\\Temp\\NONE.zip", errorText));
  EXPECT_EQ(errorText, "no archive at C:\\Pkg\\none.zip");
  // This system reaches no network share; the reason says so instead of a crash.
  EXPECT_FALSE(loader.DownLoadFile("\\\\srv\\pkg\\mod.dll.zip", "C:\\Temp\\X.zip", errorText));
  EXPECT_EQ(errorText, "no archive at \\\\srv\\pkg\\mod.dll.zip");
  EXPECT_FALSE(fs::exists(Native("C:\\Temp\\NONE.zip")));
}

TEST_F(OxDownLoadTest, AnArchiveIsFetchedFromAWebServerAndAFailureLeavesNoArchive) {
  const test::TempDir served;
  served.Write("pkg/mod.dll.zip", "served bytes");
  test::WebFolder web(served.path());
  // "\" separators of the server folder read as "/".
  ASSERT_TRUE(
      loader.DownLoadFile(web.Address() + "/pkg\\mod.dll.zip", "C:\\Temp\\MOD.DLL.zip", errorText))
      << errorText;
  EXPECT_EQ(test::ReadFileText(Native("C:\\Temp\\MOD.DLL.zip")), "served bytes");

  EXPECT_FALSE(loader.DownLoadFile(web.Address() + "/pkg/none.zip", "C:\\Temp\\N.zip", errorText));
  EXPECT_EQ(errorText, "fetching " + web.Address() +
                           "/pkg/none.zip failed: The requested URL returned error: 404");
  web.FailNext(500);
  EXPECT_FALSE(
      loader.DownLoadFile(web.Address() + "/pkg/mod.dll.zip", "C:\\Temp\\N.zip", errorText));
  EXPECT_NE(errorText.find("500"), std::string::npos) << errorText;
  EXPECT_FALSE(fs::exists(Native("C:\\Temp\\N.zip")));
  // A blank and a Chinese name are sent percent-encoded (UTF-8), never as raw bytes.
  EXPECT_FALSE(
      loader.DownLoadFile(web.Address() + "/pkg/a b\xb2\xe2.zip", "C:\\Temp\\N.zip", errorText));
  EXPECT_EQ(web.Asked(),
            (std::vector<std::string>{"/pkg/mod.dll.zip", "/pkg/none.zip", "/pkg/mod.dll.zip",
                                      "/pkg/a b\xe6\xb5\x8b.zip"}));
}

TEST_F(OxDownLoadTest, AnArchiveIsUnpackedOverTheFilesOfTheFolderIgnoringLetterCase) {
  machine.WriteFile("C:\\App\\S_PKG\\MOD.so", "old module");
  test::WriteArchive(Native("C:\\Temp\\MOD.DLL.zip"),
                     {{"mod.so", "new module"}, {"res/", ""}, {"res/texts.txt", "texts"}});
  ASSERT_TRUE(loader.UnzipFile("C:\\Temp\\MOD.DLL.zip", "C:\\App\\S_PKG\\", errorText))
      << errorText;
  EXPECT_EQ(Listing(Native("C:\\App\\S_PKG")),
            (std::set<std::string>{"MOD.so", "res", "res/texts.txt"}));
  EXPECT_EQ(test::ReadFileText(Native("C:\\App\\S_PKG\\MOD.so")), "new module");
  EXPECT_EQ(test::ReadFileText(Native("C:\\App\\S_PKG\\res\\texts.txt")), "texts");

  EXPECT_FALSE(loader.UnzipFile("C:\\Temp\\NONE.zip", "C:\\App\\S_PKG\\", errorText));
  EXPECT_EQ(errorText.rfind("cannot open the archive C:\\Temp\\NONE.zip: ", 0), 0u) << errorText;
}

TEST_F(OxDownLoadTest, AnArchiveOfManyEntriesUnpacksWithFewFilesOpen) {
  std::vector<test::ArchiveEntry> entries;
  for (int i = 0; i < 300; ++i)
    entries.push_back({"res/" + std::to_string(i) + ".txt", std::to_string(i)});
  test::WriteArchive(Native("C:\\Temp\\MANY.zip"), entries);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit few = saved;
  few.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  const bool unpacked = loader.UnzipFile("C:\\Temp\\MANY.zip", "C:\\App\\", errorText);
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(unpacked) << errorText;
  EXPECT_EQ(test::ReadFileText(Native("C:\\App\\res\\299.txt")), "299");
}

class HostileArchiveTest : public OxDownLoadTest {
 protected:
  HostileArchiveTest() { machine.WriteFile("C:\\App\\S_PKG\\MOD.so", "current module"); }

  // Unpacks the archive at C:\Temp\H.zip into C:\App\S_PKG\ and expects it refused for
  // `reason` with nothing on drive C written or changed.
  void ExpectRefused(const std::string& reason) {
    const std::set<std::string> before = Listing(machine.driveC().path());
    EXPECT_FALSE(loader.UnzipFile("C:\\Temp\\H.zip", "C:\\App\\S_PKG\\", errorText));
    EXPECT_EQ(errorText, reason);
    EXPECT_EQ(Listing(machine.driveC().path()), before);
    EXPECT_EQ(test::ReadFileText(Native("C:\\App\\S_PKG\\MOD.so")), "current module");
  }
};

TEST_F(HostileArchiveTest, AnEntryThatLeavesTheFolderRefusesTheWholeArchive) {
  const std::string absolute = (machine.driveC().path() / "evil.txt").string();
  const std::vector<std::string> names = {
      "../evil.txt", "res/../../evil.txt", "..\\evil.txt", absolute,
      "\\evil.txt",  "C:/evil.txt",        "C:evil.txt",   "res/.."};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A harmless entry first: it must not be written either.
    test::WriteArchive(Native("C:\\Temp\\H.zip"), {{"mod.so", "bad module"}, {name, "x"}});
    ExpectRefused("the entry " + name + " leaves the target folder");
  }
  // An entry for the folder itself and "." parts stay inside.
  test::WriteArchive(Native("C:\\Temp\\H.zip"), {{"./", ""}, {"./mod.so", "module"}});
  EXPECT_TRUE(loader.UnzipFile("C:\\Temp\\H.zip", "C:\\App\\S_PKG\\", errorText)) << errorText;
}

TEST_F(HostileArchiveTest, TwoEntriesForOneFileRefuseTheArchive) {
  // Different names that are one file, as letter case does not count.
  test::WriteArchive(Native("C:\\Temp\\H.zip"), {{"MOD.so", "first"}, {"mod.so", "second"}});
  ExpectRefused("the entry mod.so is in the archive twice");
}

TEST_F(HostileArchiveTest, AnEntryThroughALinkOutOfTheFolderIsRefused) {
  const fs::path outside = machine.driveC().path() / "Outside";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, Native("C:\\App\\S_PKG") / "link");
  test::WriteArchive(Native("C:\\Temp\\H.zip"), {{"link/evil.txt", "x"}});
  ExpectRefused("the entry link/evil.txt leaves the target folder");
}

TEST_F(HostileArchiveTest, AZipBombIsRefusedByItsRecordedAndByItsRealSize) {
  constexpr std::uint64_t kGigabyte = 1ull << 30;
  test::WriteZeroArchive(Native("C:\\Temp\\H.zip"), "mod.so", kGigabyte);
  ExpectRefused("the entry mod.so is too large (1073741824 bytes)");
  // The same archive recording a small size is stopped as soon as it yields more.
  test::RecordUnpackedSize(Native("C:\\Temp\\H.zip"), 1000);
  ExpectRefused("the entry mod.so unpacks to more than the 1000 bytes it records");
  // Many entries that are small one by one but large together.
  std::vector<test::ArchiveEntry> entries;
  const std::string chunk(100u << 20, '\0');
  for (int i = 0; i < 6; ++i)
    entries.push_back({"part" + std::to_string(i), chunk});
  test::WriteArchive(Native("C:\\Temp\\H.zip"), entries);
  ExpectRefused("the archive unpacks to more than 536870912 bytes");
}

TEST_F(HostileArchiveTest, AReasonFitsTheBufferWithoutSplittingACharacter) {
  // 300 bytes of GB characters in the name: the reason is cut at 255 bytes or fewer, on a
  // character boundary.
  std::string name = "../";
  for (int i = 0; i < 150; ++i)
    name += "\xe6\xb5\x8b";  // one character, two bytes in code page 936
  test::WriteArchive(Native("C:\\Temp\\H.zip"), {{name, "x"}});
  EXPECT_FALSE(loader.UnzipFile("C:\\Temp\\H.zip", "C:\\App\\S_PKG\\", errorText));
  ASSERT_LE(errorText.size(), 255u);
  const std::string prefix = "the entry ../";
  EXPECT_EQ(errorText.substr(0, prefix.size()), prefix);
  EXPECT_EQ((errorText.size() - prefix.size()) % 2, 0u);
  EXPECT_EQ(errorText.substr(prefix.size(), 2), "\xb2\xe2");
}

}  // namespace
}  // namespace ox
