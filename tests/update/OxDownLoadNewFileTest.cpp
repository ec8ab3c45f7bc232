// The new-file downloader against the real downloader library: the host's file-list
// answer in both forms, the upgrader switch, the archive names, the network-path
// refusal, Abort and Retry through the message-box service, and the log lines.
#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/WinPath.h"
#include "tests/support/ArchiveFiles.h"
#include "tests/support/TestMachine.h"
#include "tests/support/WebFolder.h"
#include "ui/Dialogs.h"
#include "update/OxDownLoadNewFileU.h"

namespace ox {
namespace {

namespace fs = std::filesystem;

// ReadFileListAnswer takes the stamp and the folder part of the path, up to and including its last
// separator, from either the quoted or the tagged form. Modify and Path may come in either order.
TEST(FileListAnswerTest, BothFormsGiveTheStampAndTheServerFolder) {
  struct Case {
    const char* answer;
    const char* modify;
    const char* serverDir;
  };
  const Case cases[] = {
      {"Modify = 'M1' Path = 'D:\\Pkg\\MVAR52S.DLL'", "M1", "D:\\Pkg\\"},
      {"<File><Modify>2024/03/05 10:00:00</Modify><Path>\\\\srv\\pkg\\MVAR52S.DLL</Path></File>",
       "2024/03/05 10:00:00", "\\\\srv\\pkg\\"},
      {"Path = 'D:\\Pkg\\A.DLL' Modify = 'M2'", "M2", "D:\\Pkg\\"},
      // The first form wins; an empty one gives way to the second.
      {"<Modify>M3</Modify> Modify = 'M4' <Path></Path> Path = 'E:\\X\\A.DLL'", "M3", "E:\\X\\"},
      // A location without a folder gives no folder; a missing closing marker takes the rest.
      {"Modify = 'M5' Path = 'A.DLL'", "M5", ""},
      {"<Modify>M6", "M6", ""},
      {"", "", ""},
      {"nothing of the kind", "", ""},
      // A "\" trail byte of a GB character is no folder separator.
      {"Path = 'D:\\\xb1\\\\A.DLL'", "", "D:\\\xb1\\\\"},
      {"Path = 'D:\\Pkg\\\xb1\\'", "", "D:\\Pkg\\"},
  };
  // The last two cases depend on the code page set here: a byte that follows a lead byte is not
  // taken as a folder separator.
  const test::TestMachine machine(936);
  for (const Case& c : cases) {
    const FileListAnswer answer = ReadFileListAnswer(c.answer);
    EXPECT_EQ(answer.modify, c.modify) << c.answer;
    EXPECT_EQ(answer.serverDir, c.serverDir) << c.answer;
  }
}

// A client whose module MOD.DLL (the library file MOD.so) lies in C:\App\S_PKG\, dated
// 2020, with the upgrader switched on.
class DownLoadNewFileTest : public ::testing::Test {
 protected:
  // Each test starts with the upgrader on, an old module file, a newer archive served as
  // pkg/mod.dll.zip, and no queued or recorded message boxes.
  DownLoadNewFileTest() {
    SwitchUpgrader("\" 1 \"");
    const fs::path module = machine.WriteFile("C:\\App\\S_PKG\\MOD.so", "old module");
    // Sets both file times to a fixed past moment, so the stamp in ListAnswer counts as newer.
    const utimbuf times{1577836800, 1577836800};  // 2020-01-01
    utime(module.c_str(), &times);
    test::WriteArchive(served.path() / "pkg" / "mod.dll.zip", {{"MOD.so", "new module"}});
    HeadlessMessages().Reset();
  }
  // Resetting again stops answers queued by one test from reaching the next.
  ~DownLoadNewFileTest() override { HeadlessMessages().Reset(); }

  void SwitchUpgrader(const std::string& goAhead) const {
    machine.WriteRegistry(
        "[HKEY_LOCAL_MACHINE\\Software\\PLOD\\Vantrell]\r\n\"GoAhead\"=" + goAhead + "\r\n");
  }
  // The answer of the host for a server copy in `folder`, dated 2030.
  static std::string ListAnswer(const std::string& folder) {
    // The quoted form; MOD.DLL is appended to the given folder.
    return "Modify = '2030-01-01 00:00:00' Path = '" + folder + "MOD.DLL'";
  }
  bool Update(const std::string& listAnswer, bool interactive = true,
              const std::string& localFile = kLocalFile) {
    // errorText starts as "stale", so a test can see whether the call overwrote or cleared it.
    return DownLoadNewFile(listAnswer, localFile, errorText, interactive);
  }
  std::string Module() const { return test::ReadFileText(ToNativePath("C:\\App\\S_PKG\\MOD.so")); }
  std::string Log() const {
    return test::ReadFileText(ToNativePath("C:\\Host\\Log\\Alert_OxDownLoadNewFileU_20240305.log"));
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& record : HeadlessMessages().Records())
      texts.push_back(record.request.text);
    return texts;
  }

  static constexpr const char* kLocalFile = "C:\\App\\S_PKG\\MOD.DLL";
  test::TestMachine machine{936};
  test::TempDir served;
  test::WebFolder web{served.path()};
  std::string errorText = "stale";
};

TEST_F(DownLoadNewFileTest, TheUpgraderSwitchDecidesWhetherTheFileIsCheckedAtAll) {
  struct Case {
    const char* goAhead;
    bool on;
  };
  // Only a string value that is 1 after trimming spaces and tabs counts as on. Empty, 0, 11 and a
  // dword value are all off.
  const Case cases[] = {{"\"1\"", true}, {"\" 1\t\"", true}, {"\"0\"", false},
                        {"\"\"", false}, {"\"11\"", false},  {"dword:00000001", false}};
  for (const Case& c : cases) {
    SwitchUpgrader(c.goAhead);
    EXPECT_EQ(IsUpgraderOn(), c.on) << c.goAhead;
  }
  // A switch that is present logs nothing, whatever its value. Only the missing key after
  // WriteRegistry("") writes the log line.
  EXPECT_EQ(Log(), "");
  machine.WriteRegistry("");
  EXPECT_FALSE(IsUpgraderOn());
  EXPECT_EQ(Log(),
            "[2024/03/05 10:20:30:456] Read Upgrader Registry Error: No "
            "UPGRADER_REGISTRY_PATH\r\n");
}

TEST_F(DownLoadNewFileTest, WithTheUpgraderOffTheLocalFileIsUsedUnchecked) {
  SwitchUpgrader("\"0\"");
  // With the switch off, or the key gone, Update returns true, clears errorText and never contacts
  // the web folder.
  EXPECT_TRUE(Update(ListAnswer(web.Address() + "/pkg\\")));
  machine.WriteRegistry("");
  EXPECT_TRUE(Update(ListAnswer(web.Address() + "/pkg\\")));
  EXPECT_EQ(errorText, "");
  EXPECT_EQ(Module(), "old module");
  EXPECT_TRUE(web.Asked().empty());
}

TEST_F(DownLoadNewFileTest, ACurrentFileOrAnAnswerWithoutStampFetchesNothing) {
  // A stamp older than the local file, or an answer with no stamp, leaves the module as it is.
  EXPECT_TRUE(Update("<Modify>2019-12-31 23:59:59</Modify><Path>" + web.Address() +
                     "/pkg\\MOD.DLL</Path>"));
  EXPECT_TRUE(Update(""));
  EXPECT_EQ(Module(), "old module");
  EXPECT_TRUE(web.Asked().empty());
  EXPECT_EQ(errorText, "");
}

TEST_F(DownLoadNewFileTest, ANewerCopyIsFetchedUnderItsLowerCaseNameAndUnpacked) {
  // The answer's PKG folder is requested as /pkg/mod.dll.zip, with forward slashes and in lower
  // case, while the local archive keeps the name MOD.DLL.zip.
  ASSERT_TRUE(Update(ListAnswer(web.Address() + "/PKG\\"))) << errorText;
  EXPECT_EQ(web.Asked(), std::vector<std::string>{"/pkg/mod.dll.zip"});
  EXPECT_EQ(Module(), "new module");
  // The local archive is named after the module and stays in the temporary folder.
  EXPECT_TRUE(fs::exists(ToNativePath("C:\\Temp\\MOD.DLL.zip")));

  // The same from a folder path, in the first form of the answer.
  machine.WriteFile("C:\\App\\S_PKG\\MOD.so", "old module");
  // The module is rewritten and its times reset, so the second update again finds it out of date.
  utimbuf times{1577836800, 1577836800};
  utime(ToNativePath("C:\\App\\S_PKG\\MOD.so").c_str(), &times);
  test::WriteArchive(machine.driveC().path() / "srv" / "mod.dll.zip", {{"MOD.so", "folder copy"}});
  // A local folder path in the tagged form is read from the drive directly, and its lower-case
  // archive name is srv/mod.dll.zip under drive C.
  ASSERT_TRUE(Update("<Modify>2030-01-01</Modify><Path>C:\\Srv\\MOD.DLL</Path>")) << errorText;
  EXPECT_EQ(Module(), "folder copy");
  EXPECT_TRUE(HeadlessMessages().Records().empty());
}

TEST_F(DownLoadNewFileTest, AFileOnANetworkPathIsNotUpdated) {
  EXPECT_FALSE(Update(ListAnswer("D:\\Pkg\\"), true, "\\\\srv\\pkg\\MOD.DLL"));
  EXPECT_EQ(errorText, "Net File can't update![\\\\srv\\pkg\\MOD.DLL]");
  EXPECT_EQ(Log(), "[2024/03/05 10:20:30:456] Net File can't update![\\\\srv\\pkg\\MOD.DLL]\r\n");
}

TEST_F(DownLoadNewFileTest, RetryRepeatsTheWholeDownloadWithAFreshErrorText) {
  web.FailNext(404);
  web.FailNext(503);
  HeadlessMessages().Push(mrRetry);
  HeadlessMessages().Push(mrRetry);
  // Two failures, each answered with Retry, make three requests. Each box shows its own failure
  // text, the third attempt succeeds, and nothing is logged.
  ASSERT_TRUE(Update(ListAnswer(web.Address() + "/pkg\\"))) << errorText;
  const std::string failed = "DownLoad new file[C:\\App\\S_PKG\\MOD.DLL] failed. fetching " +
                             web.Address() + "/pkg/mod.dll.zip failed: ";
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{failed + "The requested URL returned error: 404",
                                      failed + "The requested URL returned error: 503"}));
  const MessageBoxRequest& box = HeadlessMessages().Records().front().request;
  EXPECT_EQ(box.type, mtError);
  // The box is an error with Abort and Retry as its buttons.
  EXPECT_EQ(box.buttons, (std::vector<TMsgDlgBtn>{mbAbort, mbRetry}));
  EXPECT_EQ(web.Asked().size(), 3u);
  EXPECT_EQ(Module(), "new module");
  EXPECT_EQ(Log(), "");
}

TEST_F(DownLoadNewFileTest, AbortOrNoUserEndsTheUpdateWithTheFailureLogged) {
  // Unanswered, the box takes its default button: Abort.
  web.FailNext(404);
  // One failure ends the update, and the same text appears in errorText, in the single box and in
  // the log.
  EXPECT_FALSE(Update(ListAnswer(web.Address() + "/pkg\\")));
  const std::string text = "DownLoad new file[C:\\App\\S_PKG\\MOD.DLL] failed. fetching " +
                           web.Address() +
                           "/pkg/mod.dll.zip failed: The requested URL returned "
                           "error: 404";
  EXPECT_EQ(errorText, text);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{text});
  EXPECT_EQ(Log(), "[2024/03/05 10:20:30:456] " + text + "\r\n");

  // Without interaction no box is shown at all.
  HeadlessMessages().Reset();
  // The entry ../MOD.so would land in C:\App. The unzip step refuses it, the module keeps its old
  // text and nothing is written outside S_PKG.
  test::WriteArchive(served.path() / "pkg" / "mod.dll.zip", {{"../MOD.so", "escaped"}});
  // With interactive false, the failure is returned without a box.
  EXPECT_FALSE(Update(ListAnswer(web.Address() + "/pkg\\"), false));
  EXPECT_EQ(errorText,
            "Unzip new file[C:\\App\\S_PKG\\MOD.DLL] failed. the entry ../MOD.so leaves the "
            "target folder");
  EXPECT_TRUE(HeadlessMessages().Records().empty());
  EXPECT_EQ(Module(), "old module");
  EXPECT_FALSE(fs::exists(ToNativePath("C:\\App\\MOD.so")));
}

TEST(OxDownLoadEntriesTest, AMissingLibraryOrEntryGivesTheFixedTexts) {
  // With a library that does not exist, each entry gives a fixed not-found text: DownLoadFile and
  // UnzipFile put it in errorText and return false, while CompareFile throws it.
  const TOxDownLoad missing("NoSuchDownLoader.dll");
  std::string errorText;
  EXPECT_FALSE(missing.DownLoadFile("a.zip", "b.zip", errorText));
  EXPECT_EQ(errorText, "function OxDownLoad.OxDownLoadFile not found!");
  EXPECT_FALSE(missing.UnzipFile("a.zip", "C:\\", errorText));
  EXPECT_EQ(errorText, "function OxDownLoad.UnZipFilesOrDir not found!");
  try {
    missing.CompareFile("M", "C:\\A.DLL");
    ADD_FAILURE() << "no exception";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "function OxDownLoad.CompareFileToDown not found!");
  }
}

}  // namespace
}  // namespace ox
