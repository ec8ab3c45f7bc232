// The layers of the product: every #include line of a product source names a file of
// its own folder or of a folder below it, and never one of outside/ (the reference host,
// the server and the libraries loaded by name), tests or tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace ox {
namespace {

// The rank of each product folder, lowest first. A folder includes its own files and
// those of folders of a lower rank. The component library's row is ordered as it is
// linked: configuration, then the utilities, the controls and the language layer; the
// network layer sits beside the configuration and needs neither it nor the others. The
// features the option forms call (notification, the downloader) sit below the framework.
// The Qt backend sits just above the model it shows, below everything that registers it.
const std::map<std::string, int>& Ranks() {
  static const std::map<std::string, int> ranks{
      {"platform", 0},  {"ui", 1},       {"qt", 2},     {"config", 2}, {"net", 2},
      {"lib", 3},       {"controls", 4}, {"lang", 5},   {"notify", 6}, {"update", 6},
      {"framework", 7}, {"editions", 7}, {"report", 8}, {"plugin", 9}};
  return ranks;
}

struct Include {
  std::string file;  // the including source, from the root
  int line;
  std::string target;  // as written between the quotes
};

std::vector<Include> Includes(const std::filesystem::path& root, const std::string& folder) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> includes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (std::regex_search(text, match, includeLine))
        includes.push_back(
            {std::filesystem::relative(entry.path(), root).string(), line, match[1].str()});
    }
  }
  return includes;
}

// What is wrong with the include, or "".
std::string Violation(const std::string& folder, const std::string& target) {
  const std::size_t slash = target.find('/');
  if (slash == std::string::npos) return "names no folder";
  const std::string other = target.substr(0, slash);
  if (other == folder) return "";
  const auto rank = Ranks().find(other);
  if (rank == Ranks().end()) return "includes " + other + "/, which is no layer of the product";
  if (rank->second >= Ranks().at(folder)) return "climbs from " + folder + "/ to " + other + "/";
  return "";
}

TEST(LayersTest, NoProductSourceIncludesALayerAboveItsOwnOrOutside) {
  const std::filesystem::path root(OX_SOURCE_DIR);
  int checked = 0;
  for (const auto& [folder, rank] : Ranks()) {
    if (!std::filesystem::exists(root / folder)) continue;
    for (const Include& include : Includes(root, folder)) {
      ++checked;
      const std::string violation = Violation(folder, include.target);
      EXPECT_EQ(violation, "") << include.file << ":" << include.line << ": \"" << include.target
                               << "\"";
    }
  }
  EXPECT_GT(checked, 500);  // the walk found the sources
}

// Qt's headers are included by qt/ alone, so the rest builds without Qt.
TEST(LayersTest, OnlyTheQtBackendIncludesQtHeaders) {
  const std::filesystem::path root(OX_SOURCE_DIR);
  static const std::regex qtInclude(R"(^\s*#\s*include\s*<(Q[A-Za-z]+|Qt[A-Za-z]*/[^>]*)>)");
  for (const auto& [folder, rank] : Ranks()) {
    if (folder == "qt" || !std::filesystem::exists(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line)
        EXPECT_FALSE(std::regex_search(text, qtInclude)) << entry.path() << ":" << line;
    }
  }
}

TEST(LayersTest, TheRuleRefusesClimbingOutsideAndUnfolderedIncludes) {
  EXPECT_EQ(Violation("framework", "ui/Forms.h"), "");
  EXPECT_EQ(Violation("lang", "controls/SelectPnl.h"), "");
  EXPECT_EQ(Violation("report", "report/MVAR52CF.h"), "");
  EXPECT_EQ(Violation("ui", "framework/OxForm.h"), "climbs from ui/ to framework/");
  EXPECT_EQ(Violation("qt", "ui/Canvas.h"), "");
  EXPECT_EQ(Violation("ui", "qt/CanvasPainter.h"), "climbs from ui/ to qt/");
  EXPECT_EQ(Violation("qt", "controls/SelectPnl.h"), "climbs from qt/ to controls/");
  EXPECT_EQ(Violation("controls", "lang/CodeConverter.h"), "climbs from controls/ to lang/");
  EXPECT_EQ(Violation("net", "config/CorvaneINI.h"), "climbs from net/ to config/");
  EXPECT_EQ(Violation("lang", "outside/language/OxLanguage.h"),
            "includes outside/, which is no layer of the product");
  EXPECT_EQ(Violation("plugin", "tests/support/TestMachine.h"),
            "includes tests/, which is no layer of the product");
  EXPECT_EQ(Violation("ui", "Forms.h"), "names no folder");
}

}  // namespace
}  // namespace ox
