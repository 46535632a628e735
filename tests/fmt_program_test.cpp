// Whole-program tests of `scenario fmt`: the built tool run on a folder of
// documents, its output, status and the files it leaves compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

const std::string line_name = "Vardelia_linea.txt";
const std::string train_name = "Vardelia_Corvessa-.txt";

class FmtProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const esito_tool r = esegui(folder_.path(), {"new", "."});
    ASSERT_EQ(r.stato, 0) << r.err;
    line_ = read_bytes(folder_.file(line_name));
    train_ = read_bytes(folder_.file(train_name));
  }
  // The three binary files build writes, in one string.
  std::string built(const std::string& into) const {
    const esito_tool r =
        esegui(folder_.path(), {"build", line_name, train_name, "-o", into});
    EXPECT_EQ(r.stato, 0) << r.err;
    std::string all;
    for (const char* f :
         {"Vardelia_linea.dat", "Vardelia_Corvessa.dat", "Vardelia_Corvessa.sim"}) {
      all += read_bytes(folder_.file(into + "/" + f)) + "|";
    }
    return all;
  }
  temp_folder folder_;
  std::string line_, train_;
};

TEST_F(FmtProgram, CheckShowsTheLinesThatWouldChangeAndWritesNothing) {
  const esito_tool r = esegui(folder_.path(), {"fmt", "--check", line_name});
  EXPECT_EQ(r.stato, 1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.substr(0, r.out.find("@@ -4")),
            "--- Vardelia_linea.txt\n"
            "+++ Vardelia_linea.txt (formatted)\n"
            "@@ -2 +2 @@\n"
            "-lunghezza percorso,    334000\n"
            "+lunghezza percorso,           334000\n"
            "@@ -3 +3 @@\n"
            "-progressiva chilometrica uno,    31100,    3050,    0\n"
            "+progressiva chilometrica uno, 31100,  3050,    0\n");
  EXPECT_NE(r.out.find("\n... and "), std::string::npos) << r.out;
  EXPECT_EQ(read_bytes(folder_.file(line_name)), line_);
}

TEST_F(FmtProgram, RewritesInPlaceTheBuildUnchangedAndThePartnerUntouched) {
  const std::string before = built("before");
  const std::vector<std::string> files = folder_.files();

  esito_tool r = esegui(folder_.path(), {"fmt", line_name});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_EQ(r.out, "formatted Vardelia_linea.txt\n");
  const std::string formatted = read_bytes(folder_.file(line_name));
  EXPECT_NE(formatted, line_);
  EXPECT_EQ(read_bytes(folder_.file(train_name)), train_) << "the partner is only read";
  EXPECT_EQ(folder_.files(), files) << "no temporary file is left";

  r = esegui(folder_.path(), {"fmt", train_name});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_EQ(built("after"), before);

  // Formatted already: checked clean, and left as it is.
  r = esegui(folder_.path(), {"fmt", "--check", line_name, train_name});
  EXPECT_EQ(r.stato, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  r = esegui(folder_.path(), {"fmt", line_name});
  EXPECT_EQ(r.stato, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_bytes(folder_.file(line_name)), formatted);
}

// A name as typed, in UTF-8, on stdout as on stderr.
TEST_F(FmtProgram, NamesAreShownAsTyped) {
  fs::create_directory(utf8_path(folder_.file("vi\u00e0")));
  write_bytes(folder_.file("vi\u00e0/Citt\u00e0_linea.txt"), line_);
  // A tab before a field, which --check shows as such.
  std::string train = train_;
  train.replace(train.find(",    15"), 5, ",\t");
  write_bytes(folder_.file("vi\u00e0/Citt\u00e0_Treno-.txt"), train);
  const esito_tool check =
      esegui(folder_.path(), {"fmt", "--check", "vi\u00e0/Citt\u00e0_Treno-.txt"});
  EXPECT_EQ(check.stato, 1) << check.err;
  EXPECT_EQ(check.out.substr(0, check.out.find("@@ -3")),
            "--- vi\u00e0/Citt\u00e0_Treno-.txt\n+++ vi\u00e0/Citt\u00e0_Treno-.txt "
            "(formatted)\n"
            "@@ -2 +2 @@\n-numero vetture,\\t15\n+numero vetture,            15\n");
  const esito_tool r = esegui(folder_.path(), {"fmt", "vi\u00e0/Citt\u00e0_linea.txt",
                                               "vi\u00e0/Citt\u00e0_Treno-.txt"});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_EQ(r.out,
            "formatted vi\u00e0/Citt\u00e0_linea.txt\nformatted "
            "vi\u00e0/Citt\u00e0_Treno-.txt\n");
}

TEST_F(FmtProgram, ARefusedFileIsLeftAsItIsAndTheOthersAreStillDone) {
  // A line source with no train source beside it cannot be proven.
  fs::create_directory(utf8_path(folder_.file("alone")));
  write_bytes(folder_.file("alone/Solo_linea.txt"), line_);
  // A link would become a file of its own.
  fs::create_directory(utf8_path(folder_.file("linked")));
  write_bytes(folder_.file("linked/" + line_name), line_);
  fs::create_symlink("../" + train_name, utf8_path(folder_.file("linked/" + train_name)));

  const esito_tool r = esegui(folder_.path(), {"fmt", "alone/Solo_linea.txt",
                                               "linked/" + train_name, train_name});
  EXPECT_EQ(r.stato, 2);
  EXPECT_EQ(r.err,
            "scenario: cannot format 'alone/Solo_linea.txt': there is no train source of "
            "its line beside it to build it with\n"
            "scenario: cannot format 'linked/Vardelia_Corvessa-.txt': "
            "'linked/Vardelia_Corvessa-.txt' is a link, and rewriting it would put a "
            "file in its place; format the file it leads to\n");
  EXPECT_EQ(r.out, "formatted Vardelia_Corvessa-.txt\n");
  EXPECT_EQ(read_bytes(folder_.file("alone/Solo_linea.txt")), line_);
  EXPECT_TRUE(fs::is_symlink(utf8_path(folder_.file("linked/" + train_name))));
  EXPECT_EQ(read_bytes(folder_.file(line_name)), line_);
}

TEST_F(FmtProgram, UsageAndFileFailuresAreOneLineAndStatus2) {
  const struct {
    std::vector<std::string> args;
    std::string err_starts;
  } cases[] = {
      {{"fmt"}, "FILE is required"},
      {{"fmt", "Nessuna_linea.txt"}, "scenario: cannot open 'Nessuna_linea.txt'"},
      {{"fmt", "--check", "/dev/null"}, "scenario: "},
  };
  for (const auto& c : cases) {
    const esito_tool r = esegui(folder_.path(), c.args);
    EXPECT_EQ(r.stato, 2) << c.args.back();
    EXPECT_NE(r.err.find(c.err_starts), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
