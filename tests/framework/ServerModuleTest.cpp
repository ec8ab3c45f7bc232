// The report's server module runs inside the client: found in the server configuration's
// package folder, accepted by the downloader, handed the job array, its message kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/BaseGene.h"
#include "framework/ServerModule.h"
#include "platform/Machine.h"
#include "tests/support/ArchiveFiles.h"
#include "tests/support/TestMachine.h"

namespace ox {
namespace {

// A form type with nothing of its own, so RunServerModule runs with TfrmBaseGene's behaviour; its
// class info chains to the base's and carries no resource text.
class TfrmMVAmodule : public TfrmBaseGene {
 public:
  OX_CLASS_INFO()
  using TfrmBaseGene::TfrmBaseGene;
};

const ClassInfo& TfrmMVAmodule::StaticClassInfo() {
  static const ClassInfo info =
      ClassBuilder<TfrmMVAmodule>("TfrmMVAmodule", &TfrmBaseGene::StaticClassInfo()).build();
  return info;
}

// The host's GetFileList: records the file names it is asked about and answers with
// `answer`, else a made-up description.
class FileListHost : public AutoObject {
 public:
  FileListHost() {
    // GetFileList takes one argument and reads the file name from its first element, so each call
    // appends exactly one name to `asked`.
    AddMethod("GetFileList", 1, [this](std::span<Variant> args) {
      asked.push_back(args[0][0].asString());
      return Variant(answer.empty() ? "server copy of " + args[0][0].asString() : answer);
    });
  }
  std::vector<std::string> asked;
  std::string answer;
};

constexpr const char* kServerInstalled =
    "[HKEY_LOCAL_MACHINE\\Software\\QMX\\Corvane]\r\n\"ServerPath\"=\"C:\\\\Srv\\\\\"\r\n";

class ServerModuleTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, in declaration order: machine, then form, then host.
  // So both the form and the host exist when the host is handed to the form here.
  ServerModuleTest() {
    // A server installed at C:\Srv\: its package folder is C:\Srv\S_PKG\.
    machine.WriteRegistry(kServerInstalled);
    machine.WriteFile("C:\\Srv\\CorvaneS.ini", "");
    form->HostObject = Variant(DispatchPtr(host));
  }
  static std::filesystem::path ModuleFile() {
    return RunningProgramFile().parent_path() / "MVATESTS.so";
  }
  // std::filesystem::copy_file with default options fails with an exception if the target exists,
  // so each test may call this at most once.
  void InstallModule() const {
    const std::filesystem::path folder = machine.driveC().path() / "Srv" / "S_PKG";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(ModuleFile(), folder / "MVATESTS.so");
  }
  // Only the job kind and the values change between calls. The fixed arguments come back in the
  // module's message: "R0001", "extra", "C01", "tester" and "DB01" appear in the 12-element text,
  // and the 936 at its end is the code page given to the machine.
  bool Run(const char* jobKind, const Variant& values) {
    return form->RunServerModule("R0001", "MVATEST", "RPT", 3, values, "DB01", jobKind,
                                 "MVATESTS.Class1", "tester", "C01", "extra");
  }

  test::TestMachine machine{936};
  Owned<TfrmMVAmodule> form{CreateForm<TfrmMVAmodule>(nullptr)};
  FileListHost* host = new FileListHost();
};

TEST_F(ServerModuleTest, TheModuleGetsTheJobArrayOfItsKind) {
  InstallModule();
  ASSERT_TRUE(Run("r", VarArrayOf({"v"})));
  // The host is asked about the lowercase .dll name, although the file copied into S_PKG is
  // MVATESTS.so.
  EXPECT_EQ(host->asked, (std::vector<std::string>{"mvatests.dll"}));
  EXPECT_EQ(form->MessageTexts(), "elements 12|R0001|extra|C01|tester|DB01|3|R|RPT|3|0|936; ");

  // Messages accumulate. The kind "B" adds a 7-element text after the first run's text, while the
  // lowercase "r" above showed up as "R".
  ASSERT_TRUE(Run("B", VarArrayOf({"v"})));
  EXPECT_EQ(form->MessageTexts(),
            "elements 12|R0001|extra|C01|tester|DB01|3|R|RPT|3|0|936; "
            "elements 7|R0001|C01|tester|DB01|RPT|3; ");
}

TEST_F(ServerModuleTest, AFailingJobIsReportedWithTheModulesMessage) {
  InstallModule();
  // A plain string instead of an array makes the module fail, and its own message is kept in the
  // form's texts.
  EXPECT_FALSE(Run("R", "fail"));
  EXPECT_NE(form->MessageTexts().find("module failed; "), std::string::npos);
}

TEST_F(ServerModuleTest, NoModuleOrARefusingDownloaderRunsNothing) {
  // With no module in S_PKG the run fails without leaving any message text.
  EXPECT_FALSE(Run("R", VarArrayOf({"v"})));
  EXPECT_EQ(form->MessageTexts(), "");

  InstallModule();
  std::vector<std::string> asked;
  // The substitute downloader refuses every request and logs the source, the target and the wait
  // flag. The previous downloader is put back right after the run so no other test sees the
  // substitute.
  const ModuleDownloader previous =
      SetModuleDownloader([&asked](const Variant& serverCopy, const std::string& path, bool wait) {
        asked.push_back(serverCopy.asString() + " > " + path + (wait ? " wait" : ""));
        return false;
      });
  EXPECT_FALSE(Run("R", VarArrayOf({"v"})));
  SetModuleDownloader(previous);
  // The copy found, then the package folder's copy as the last resort.
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "server copy of mvatests.dll > C:\\Srv\\S_PKG\\MVATESTS.DLL wait",
                       "server copy of mvatests.dll > C:\\Srv\\S_PKG\\MVATESTS.DLL wait"}));
}

// GoAhead=1 is added under a second registry key. The module is never installed here: the host
// answers with a Modify time and a path under C:\Pub, beside which lies a zip holding the module,
// and the run leaves MVATESTS.so in S_PKG.
TEST_F(ServerModuleTest, WithTheUpgraderOnAMissingModuleIsFetchedFromTheServerFirst) {
  machine.WriteRegistry(std::string(kServerInstalled) +
                        "[HKEY_LOCAL_MACHINE\\Software\\PLOD\\Vantrell]\r\n\"GoAhead\"=\"1\"\r\n");
  test::WriteArchive(machine.driveC().path() / "Pub" / "mvatests.dll.zip",
                     {{"MVATESTS.so", test::ReadFileText(ModuleFile())}});
  host->answer = "<Modify>2030-01-01 00:00:00</Modify><Path>C:\\Pub\\MVATESTS.DLL</Path>";
  ASSERT_TRUE(Run("R", VarArrayOf({"v"})));
  EXPECT_EQ(form->MessageTexts(), "elements 12|R0001|extra|C01|tester|DB01|3|R|RPT|3|0|936; ");
  EXPECT_TRUE(std::filesystem::exists(machine.driveC().path() / "Srv" / "S_PKG" / "MVATESTS.so"));
}

}  // namespace
}  // namespace ox
