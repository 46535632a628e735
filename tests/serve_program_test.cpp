// Whole-program tests of `scenario serve` where it ends by itself: what it
// refuses before it serves. Serving, following the documents and stopping
// are checked in a browser (tests/browser/serve_check.mjs).
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "support/tool_run.h"

namespace {

// Each case breaks one thing in an otherwise valid command line. It must end with status 2,
// nothing on stdout and exactly the stderr line given. The cases are a line source in a folder
// that does not exist, a port one past 65535, a warning option that names no warning, and a line
// source named for the line "none", whose train source name then does not fit the pattern that
// line implies.
TEST(ToolServe, RefusesBeforeServing) {
  temp_folder d;
  // `new D` puts the built-in documents in D, so L and T name real files and each case fails only
  // for its own reason.
  ASSERT_EQ(esegui(d.path(), {"new", "D"}).stato, 0);
  const std::string L = "D/Vardelia_linea.txt", T = "D/Vardelia_Corvessa-.txt";
  const struct {
    std::vector<std::string> argomenti;
    const char* errore;
  } casi[] = {
      {{"serve", "E/Vardelia_linea.txt", T},
       "scenario: cannot open 'E/Vardelia_linea.txt': No such file or directory\n"},
      {{"serve", L, T, "--port", "65536"},
       "scenario: --port: '65536' is not a whole number from 0 to 65535 (see 'scenario "
       "serve --help')\n"},
      {{"serve", L, T, "-Wno-such"},
       "scenario: -Wno-such: no warning is called 'such' (see 'scenario explain')\n"},
      {{"serve", "D/none_linea.txt", T},
       "scenario: cannot tell the train identifier from 'D/Vardelia_Corvessa-.txt': the "
       "name is not 'none_<train>-.txt' (give it with --train NAME)\n"},
  };
  for (const auto& c : casi) {
    const esito_tool r = esegui(d.path(), c.argomenti);
    // On a wrong status the failing command line and its stderr are printed, so the cases can be
    // told apart.
    EXPECT_EQ(r.stato, 2) << riga_di_comando(c.argomenti) << "\n" << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.errore);
  }
}

// A socket owned by this test holds a loopback port while serve is asked for that same port. Serve
// must give up with status 2 and name the address in one line.
TEST(ToolServe, APortTakenIsRefused) {
  temp_folder d;
  ASSERT_EQ(esegui(d.path(), {"new", "D"}).stato, 0);
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port was zeroed by the value-initialisation above, so bind takes a free port chosen by the
  // kernel.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(s, 1), 0);
  socklen_t n = sizeof a;
  // getsockname writes the chosen port back into `a` in network byte order, hence the ntohs below.
  ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n), 0);
  const std::string port = std::to_string(ntohs(a.sin_port));
  // The socket keeps listening for the whole run and is closed only after esegui has returned, so
  // the port stays taken throughout.
  const esito_tool r = esegui(d.path(), {"serve", "D/Vardelia_linea.txt",
                                         "D/Vardelia_Corvessa-.txt", "--port", port});
  ::close(s);
  EXPECT_EQ(r.stato, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "scenario: cannot listen on 127.0.0.1:" + port + " (is the port taken?)\n");
}

using clock_type = std::chrono::steady_clock;

// `scenario serve` running in a folder of the built-in documents, its
// first line read; stopped with SIGKILL if a test leaves it running.
class RunningServe : public ::testing::Test {
 protected:
  // The child's stdout goes to the write end of a pipe and its stderr to /dev/null, and it runs in
  // the temporary folder. The parent then closes its own write end, so a read returns end of file
  // once the child has closed stdout or ended.
  void SetUp() override {
    ASSERT_EQ(esegui(d.path(), {"new", "D"}).stato, 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child has no use for the read end of its own pipe.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, d.path().c_str());
    std::string words[] = {SCENARIO_TOOL, "serve", "D/Vardelia_linea.txt",
                           "D/Vardelia_Corvessa-.txt"};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(),
                    nullptr};
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    const auto end = clock_type::now() + std::chrono::seconds(10);
    // The first line is awaited for at most 10 seconds; any bytes that arrive after the line are
    // kept with it.
    while (line.find('\n') == std::string::npos && clock_type::now() < end) {
      pollfd p{out[0], POLLIN, 0};
      char c[256];
      // A 100 ms poll lets the deadline be checked even while nothing is written.
      if (::poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = ::read(out[0], c, sizeof c);
      // End of file or a read error stops the wait; the assertion on the line below then shows
      // whatever came.
      if (n <= 0) break;
      line.append(c, static_cast<size_t>(n));
    }
    ::close(out[0]);
    const std::string start = "serving http://127.0.0.1:";
    ASSERT_EQ(line.rfind(start, 0), 0u) << line;
    // std::stoi reads the leading digits and stops at the '/', so "8123/…" gives 8123.
    port = std::stoi(line.substr(start.size()));
    // The path runs from the first '/' after the port up to the newline. Its 34 characters are a
    // token of 32 digits between a leading and a trailing slash, which is why first_event can
    // append "events" straight to it.
    path = line.substr(line.find('/', start.size()));
    path.erase(path.find('\n'));
    ASSERT_EQ(path.size(), 34u) << "a token of 32 digits: " << path;
  }
  void TearDown() override {
    // ended_within sets pid to -1 once it has reaped the child, so only a child still running is
    // killed here. The waitpid reaps it, so no zombie outlives the test.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // The wait status once it ended, -1 if it did not within `limit`.
  int ended_within(std::chrono::milliseconds limit) {
    // Calls waitpid without blocking every 10 ms until the limit passes. Reaping the child sets
    // pid to -1, so TearDown leaves it alone.
    const auto end = clock_type::now() + limit;
    while (clock_type::now() < end) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  // What the page's event stream says first.
  std::string first_event() const {
    // Each call opens a new connection, asks for the event stream with v=0 and reads until a
    // "versione" key shows up or 5 seconds pass. The returned text includes the HTTP response
    // headers, and it is empty when the connection is refused.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      const std::string request =
          "GET " + path +
          "events?v=0 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
      // A short or failed write is not checked; it would only show up as an answer without the
      // event.
      [[maybe_unused]] const ssize_t n = ::write(s, request.data(), request.size());
      const auto end = clock_type::now() + std::chrono::seconds(5);
      // Reading stops at the first chunk that holds "versione", so the result is the first event,
      // possibly with more after it.
      while (got.find("\"versione\"") == std::string::npos && clock_type::now() < end) {
        pollfd p{s, POLLIN, 0};
        char c[65536];
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t k = ::read(s, c, sizeof c);
        if (k <= 0) break;
        got.append(c, static_cast<size_t>(k));
      }
    }
    ::close(s);
    return got;
  }
  temp_folder d;
  // -1 when no child is running or it has already been reaped.
  pid_t pid = -1;
  int port = 0;
  // The page's path as printed: a token between slashes.
  std::string path;
};

// A document replaced by a pipe whose writer sends nothing: the stop
// request is acted on at once, not when the read gives up.
TEST_F(RunningServe, StopsWithinASecondWhileReadingASilentPipe) {
  // The train source is moved aside and a FIFO takes its name. Serve, which watches the documents,
  // then blocks reading a pipe that never delivers data.
  const std::string train = d.file("D/Vardelia_Corvessa-.txt");
  std::filesystem::rename(train, d.file("D/saved"));
  ASSERT_EQ(::mkfifo(train.c_str(), 0600), 0);
  // On Linux, opening a FIFO read-write does not block. While this descriptor stays open, a reader
  // waits for data instead of seeing end of file.
  const int writer = ::open(train.c_str(), O_RDWR | O_CLOEXEC);  // and says nothing
  ASSERT_GE(writer, 0);
  // The documents' change seen and the pipe being read.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // The time taken is measured from the moment SIGTERM is sent.
  const auto asked = clock_type::now();
  ::kill(pid, SIGTERM);
  const int status = ended_within(std::chrono::seconds(5));
  const auto took = clock_type::now() - asked;
  ::close(writer);
  ASSERT_NE(status, -1) << "still running";
  // SIGTERM must end it with exit status 0, not by the signal itself.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(took, std::chrono::seconds(1))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

// A document that becomes a link to a file outside the documents' folder is
// not published: the page says why, and keeps the last build.
TEST_F(RunningServe, ALinkOutOfTheFolderIsNotPublished) {
  // secret.txt sits in the temporary folder's root, outside D. It is the train source with "Roma
  // Ostiense" renamed, so its text can be told apart from the last build's.
  std::string outside = read_bytes(d.file("D/Vardelia_Corvessa-.txt"));
  const std::string station = "Roma Ostiense";
  outside.replace(outside.find(station), station.size(), "Segreto Outside");
  write_bytes(d.file("secret.txt"), outside);
  const std::string train = d.file("D/Vardelia_Corvessa-.txt");
  std::filesystem::remove(train);
  // The train source becomes an absolute link to secret.txt.
  std::filesystem::create_symlink(d.file("secret.txt"), train);
  std::string event;
  // Up to 30 tries 100 ms apart, about 3 seconds, for serve to notice the change by itself.
  for (int i = 0; i < 30 && event.find("has become a link") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    event = first_event();
  }
  EXPECT_NE(event.find("'D/Vardelia_Corvessa-.txt' has become a link to a file outside "
                       "its folder; it is not shown on the page"),
            std::string::npos)
      << event;
  // Nothing of the outside file may reach the page, while the last build, with Ostiense in it, is
  // still shown.
  EXPECT_EQ(event.find("Segreto"), std::string::npos);
  EXPECT_NE(event.find("Ostiense"), std::string::npos) << "the last build stays";
  // A link within the folder is the author's own business.
  write_bytes(d.file("D/copy.txt"), outside);
  std::filesystem::remove(train);
  // A relative link that resolves inside D, to a copy of the same text.
  std::filesystem::create_symlink("copy.txt", train);
  for (int i = 0; i < 30 && event.find("Segreto") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    event = first_event();
  }
  EXPECT_NE(event.find("Segreto Outside"), std::string::npos);
  // An empty "problema" means the page carries no complaint.
  EXPECT_NE(event.find("\"problema\":\"\""), std::string::npos);
}

}  // namespace
