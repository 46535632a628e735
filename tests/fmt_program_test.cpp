// Whole-program tests of `scenario fmt`: the built tool run on a folder of
// documents, its output, status and the files it leaves compared.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/stopping_run.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

// The names of the two documents that `new .` leaves in the fixture's folder.
const std::string line_name = "Vardelia_linea.txt";
const std::string train_name = "Vardelia_Corvessa-.txt";

// Each test gets a fresh folder holding the scenario made by `new .`, and keeps the original bytes
// of both documents in line_ and train_ to compare against later.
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
    // Builds into the subfolder `into`, and joins the three outputs with '|' so that a single
    // string comparison covers all of them.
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
  // --check reports status 1 when something would change, prints a diff on stdout and nothing on
  // stderr. Only the text before the "@@ -4" hunk is compared exactly.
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
  // The diff is cut short, and the rest is summed up after "... and ".
  EXPECT_NE(r.out.find("\n... and "), std::string::npos) << r.out;
  EXPECT_EQ(read_bytes(folder_.file(line_name)), line_);
}

TEST_F(FmtProgram, RewritesInPlaceTheBuildUnchangedAndThePartnerUntouched) {
  // The build runs before any formatting; the folder listing is taken after it, so it already
  // holds the "before" output folder.
  const std::string before = built("before");
  const std::vector<std::string> files = folder_.files();

  esito_tool r = esegui(folder_.path(), {"fmt", line_name});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_EQ(r.out, "formatted Vardelia_linea.txt\n");
  const std::string formatted = read_bytes(folder_.file(line_name));
  EXPECT_NE(formatted, line_);
  EXPECT_EQ(read_bytes(folder_.file(train_name)), train_) << "the partner is only read";
  // Any temporary file left behind by fmt would show up as an extra name in the listing.
  EXPECT_EQ(folder_.files(), files) << "no temporary file is left";

  r = esegui(folder_.path(), {"fmt", train_name});
  EXPECT_EQ(r.stato, 0) << r.err;
  // Both documents are now formatted, and the build must still be byte for byte what it was.
  EXPECT_EQ(built("after"), before);

  // Formatted already: checked clean, and left as it is.
  r = esegui(folder_.path(), {"fmt", "--check", line_name, train_name});
  EXPECT_EQ(r.stato, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  // With nothing left to change, fmt prints nothing and the file keeps its earlier formatted
  // bytes.
  r = esegui(folder_.path(), {"fmt", line_name});
  EXPECT_EQ(r.stato, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_bytes(folder_.file(line_name)), formatted);
}

// A name as typed, in UTF-8, on stdout as on stderr.
TEST_F(FmtProgram, NamesAreShownAsTyped) {
  // utf8_path is needed to create a folder whose name is not ASCII.
  fs::create_directory(utf8_path(folder_.file("vi\u00e0")));
  write_bytes(folder_.file("vi\u00e0/Citt\u00e0_linea.txt"), line_);
  // A tab before a field, which --check shows as such.
  std::string train = train_;
  // ",    15" is a comma and four spaces, five characters, and they become a comma and a tab; the
  // diff shows the tab escaped as \t.
  train.replace(train.find(",    15"), 5, ",\t");
  write_bytes(folder_.file("vi\u00e0/Citt\u00e0_Treno-.txt"), train);
  const esito_tool check =
      esegui(folder_.path(), {"fmt", "--check", "vi\u00e0/Citt\u00e0_Treno-.txt"});
  EXPECT_EQ(check.stato, 1) << check.err;
  EXPECT_EQ(check.out.substr(0, check.out.find("@@ -3")),
            "--- vi\u00e0/Citt\u00e0_Treno-.txt\n+++ vi\u00e0/Citt\u00e0_Treno-.txt "
            "(formatted)\n"
            "@@ -2 +2 @@\n-numero vetture,\\t15\n+numero vetture,            15\n");
  // Files are reported in the order they are given.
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
  // The folder "alone" holds a line source and no train source, so the line source has no partner
  // to build with.
  write_bytes(folder_.file("alone/Solo_linea.txt"), line_);
  // A link would become a file of its own.
  fs::create_directory(utf8_path(folder_.file("linked")));
  write_bytes(folder_.file("linked/" + line_name), line_);
  // The link leads to the train source at the top of the folder.
  fs::create_symlink("../" + train_name, utf8_path(folder_.file("linked/" + train_name)));

  const esito_tool r = esegui(folder_.path(), {"fmt", "alone/Solo_linea.txt",
                                               "linked/" + train_name, train_name});
  // Two refusals give status 2, yet the third file is still formatted.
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
  // The top-level line source serves only as the partner of the train source, and it keeps its
  // bytes.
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
    // Exactly one newline means each failure is reported on a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// An edit saved while fmt formats, planted through the preloaded library
// once its temporary file is made: each kind of change is seen just before
// the rename, the edit kept and the file refused.
TEST_F(FmtProgram, AnEditSavedWhileItFormatsIsNeverLost) {
  const std::string path = folder_.file(line_name);
  // Puts back the access and modification times taken before `edit`, so that only the content can
  // give the edit away.
  const auto same_time = [&](const std::function<void()>& edit) {
    struct stat before {};
    ::stat(path.c_str(), &before);
    edit();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  // Three ways a save can happen: the size changes; one byte changes with the same size and time;
  // or a new file, with its own inode, is renamed over the path.
  const struct {
    const char* name;
    std::function<void()> plant;
  } edits[] = {
      {"appended", [&] { write_bytes(path, line_ + "; added\r\n"); }},
      {"one byte, same size and time",
       [&] {
         same_time([&] {
           std::string edited = line_;
           // "334000" becomes "434000", so the length is unchanged.
           edited[edited.find("334000")] = '4';
           // "r+b" writes over the bytes without truncating and keeps the same inode.
           FILE* f = std::fopen(path.c_str(), "r+b");
           std::fwrite(edited.data(), 1, edited.size(), f);
           std::fclose(f);
         });
       }},
      {"another file renamed in its place",
       [&] {
         write_bytes(folder_.file("saved.tmp"), line_ + "; saved\r\n");
         fs::rename(utf8_path(folder_.file("saved.tmp")), utf8_path(path));
       }},
  };
  const std::vector<std::string> files = folder_.files();
  for (const auto& e : edits) {
    // Each kind of edit starts again from the original content.
    write_bytes(path, line_);
    // stderr goes to a file next to the folder rather than inside it, so it never shows up in
    // folder_.files().
    stopping_run run(folder_.path(), {"fmt", line_name}, "mkostemp",
                     folder_.path() + ".err");
    ASSERT_TRUE(run.stopped()) << e.name << ": no temporary file was made";
    e.plant();
    // The content is read after the edit is planted, so the check below compares against the edit
    // and not against the original.
    const std::string planted = read_bytes(path);
    const int status = run.finish();
    ASSERT_TRUE(WIFEXITED(status)) << e.name;
    EXPECT_EQ(WEXITSTATUS(status), 2) << e.name;
    const std::string err = read_bytes(folder_.path() + ".err");
    EXPECT_NE(err.find("scenario: cannot format 'Vardelia_linea.txt': "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("; it is left as it is, format it again\n"), std::string::npos)
        << err;
    EXPECT_EQ(read_bytes(path), planted) << e.name << ": the edit was lost";
    EXPECT_EQ(folder_.files(), files) << e.name << ": no temporary file is left";
  }
  // Nothing planted: the same run formats.
  write_bytes(path, line_);
  // A control run with the same stop and nothing planted, which shows that the stop alone does not
  // make fmt refuse.
  stopping_run run(folder_.path(), {"fmt", line_name}, "mkostemp",
                   folder_.path() + ".err");
  ASSERT_TRUE(run.stopped());
  EXPECT_EQ(run.finish(), 0);
  EXPECT_NE(read_bytes(path), line_);
  // The stderr file lies outside the temporary folder, so it is removed here.
  std::remove((folder_.path() + ".err").c_str());
}

TEST_F(FmtProgram, KeepsModeOwnerAndGroupAndRefusesAReadOnlyFileUnlessTold) {
  const std::string path = folder_.file(line_name);
  ::chmod(path.c_str(), 0444);
  esito_tool r = esegui(folder_.path(), {"fmt", line_name});
  EXPECT_EQ(r.stato, 2);
  EXPECT_EQ(r.err,
            "scenario: cannot format 'Vardelia_linea.txt': 'Vardelia_linea.txt' is "
            "read-only; --allow-read-only formats it all the same\n");
  EXPECT_EQ(read_bytes(path), line_);

  // Given away to another owner and group where we may (as root).
  const bool root = ::geteuid() == 0;
  if (root) {
    // Only root may hand the file to other ids; otherwise the test still checks that the current
    // owner and group survive.
    EXPECT_EQ(::chown(path.c_str(), 4321, 8765), 0);
  }
  struct stat before {};
  ::stat(path.c_str(), &before);
  r = esegui(folder_.path(), {"fmt", "--allow-read-only", line_name});
  EXPECT_EQ(r.stato, 0) << r.err;
  EXPECT_NE(read_bytes(path), line_);
  struct stat after {};
  ::stat(path.c_str(), &after);
  // A new inode means the file was replaced by a rename, yet its mode, owner and group must come
  // out the same.
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written over";
  // Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the
  // file-type bits.
  EXPECT_EQ(after.st_mode & 07777, 0444u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// Every signal that ends the program by default, sent while the formatted
// file waits under its temporary name: it ends by that signal and leaves no
// temporary file and the document as it was.
TEST_F(FmtProgram, ASignalThatEndsItLeavesNoTemporaryFile) {
  // No core file from SIGQUIT among the folder's files.
  rlimit core{};
  ::getrlimit(RLIMIT_CORE, &core);
  // A soft limit of 0 for core files stops SIGQUIT from dropping a core into the folder.
  core.rlim_cur = 0;
  ::setrlimit(RLIMIT_CORE, &core);
  const std::vector<std::string> files = folder_.files();
  for (int signal_number :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
    // The run stops at rename, when the formatted file exists only under its temporary name; its
    // stderr is thrown away.
    stopping_run run(folder_.path(), {"fmt", line_name}, "rename", "/dev/null");
    ASSERT_TRUE(run.stopped()) << signal_number;
    // The one extra name in the folder is the temporary file.
    EXPECT_EQ(folder_.files().size(), files.size() + 1) << "its temporary in place";
    const int status = run.finish(signal_number);
    ASSERT_TRUE(WIFSIGNALED(status)) << signal_number;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    // After the signal the temporary file is gone and the listing matches the one taken before.
    EXPECT_EQ(folder_.files(), files) << "signal " << signal_number;
    EXPECT_EQ(read_bytes(folder_.file(line_name)), line_);
  }
}

}  // namespace
