#include "tool/serve/live_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the server is asked, before it looks at what it serves.
TEST(RequestRefusal, OnlyItsOwnHostSitePathsAndMethods) {
  const int port = 8123;
  const std::string token = "0123456789abcdef0123456789abcdef";
  const std::string page = "/" + token + "/", events = page + "events";
  const struct {
    const char* method;
    std::string path;
    const char* host;
    const char* origin;
    const char* site;
    int refusal;
  } cases[] = {
      {"GET", page, "127.0.0.1:8123", "", "", 0},
      {"HEAD", page, "127.0.0.1:8123", "", "none", 0},
      {"GET", events, "localhost:8123", "", "same-origin", 0},
      {"GET", events, "LocalHost:8123", "http://127.0.0.1:8123", "", 0},
      // DNS rebinding: a name of the attacker's that now leads here.
      {"GET", page, "rebind.example:8123", "", "", 403},
      {"GET", page, "127.0.0.1:8124", "", "", 403},
      {"GET", page, "127.0.0.1", "", "", 403},
      {"GET", page, "127.0.0.1:8123x", "", "", 403},
      {"GET", page, "127.0.0.1:81230", "", "", 403},
      {"GET", page, "", "", "", 403},
      {"GET", page, "[::1]:8123", "", "", 403},
      {"POST", "/nowhere", "evil.example", "", "", 403},  // before anything else
      {"GET", events, "127.0.0.1:8123", "http://evil.example", "", 403},
      {"GET", events, "127.0.0.1:8123", "null", "", 403},
      {"GET", events, "127.0.0.1:8123", "https://127.0.0.1:8123", "", 403},
      // A "no-cors" fetch of another site's page, or of a page on another
      // port of this machine, sends no Origin.
      {"GET", events, "127.0.0.1:8123", "", "cross-site", 403},
      {"GET", events, "127.0.0.1:8123", "", "same-site", 403},
      // Only with the token.
      {"GET", "/", "127.0.0.1:8123", "", "", 404},
      {"GET", "/events", "127.0.0.1:8123", "", "", 404},
      {"GET", "/" + token, "127.0.0.1:8123", "", "", 404},
      {"GET", "/0123456789abcdef0123456789abcdee/", "127.0.0.1:8123", "", "", 404},
      {"GET", "/" + token + "0/", "127.0.0.1:8123", "", "", 404},
      {"GET", page + "index.html", "127.0.0.1:8123", "", "", 404},
      {"GET", events + "/", "127.0.0.1:8123", "", "", 404},
      {"GET", page + "../etc/passwd", "127.0.0.1:8123", "", "", 404},
      {"GET", "", "127.0.0.1:8123", "", "", 404},
      {"POST", "/x", "127.0.0.1:8123", "", "", 404},
      {"POST", page, "127.0.0.1:8123", "", "", 405},
      {"PUT", events, "127.0.0.1:8123", "", "", 405},
      {"DELETE", page, "127.0.0.1:8123", "", "", 405},
      {"OPTIONS", events, "127.0.0.1:8123", "", "", 405},
      {"TRACE", page, "127.0.0.1:8123", "", "", 405},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        request_refusal({c.method, c.path, c.host, 1, c.origin, c.site}, token, port),
        c.refusal)
        << c.method << " " << c.path << " Host " << c.host << " Origin " << c.origin
        << " Sec-Fetch-Site " << c.site;
  }
  // On HTTP's own port a browser names no port.
  EXPECT_EQ(
      request_refusal({"GET", page, "localhost", 1, "http://localhost", ""}, token, 80),
      0);
  // One Host, the right one first or not.
  EXPECT_EQ(request_refusal({"GET", page, "127.0.0.1:8123", 2, "", ""}, token, port),
            400);
  EXPECT_EQ(request_refusal({"GET", page, "127.0.0.1:8123", 0, "", ""}, token, port),
            400);
}

TEST(RandomToken, IsNewEachTimeAndHexadecimal) {
  const std::string a = random_token(), b = random_token();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
  EXPECT_NE(a, b);
}

TEST(UpdateEvent, ThePageOnlyWhenTheOneShownIsOlder) {
  const nlohmann::json newer =
      nlohmann::json::parse(update_event(7, 5, "<p>\r\n</p>", "", 4));
  EXPECT_EQ(newer, nlohmann::json::parse(R"({"versione": 7, "problema": "",
      "versione_pagina": 5, "pagina": "<p>\r\n</p>"})"));
  const std::string same = update_event(8, 5, "<p/>", "cannot open 'x'", 5);
  EXPECT_EQ(nlohmann::json::parse(same),
            nlohmann::json::parse(R"({"versione": 8, "problema": "cannot open 'x'"})"));
  // One line: an event's data ends at the first line end.
  EXPECT_EQ(update_event(7, 5, "a\nb\rc", "", 4).find_first_of("\r\n"),
            std::string::npos);
}

// --- The server itself, spoken to over a socket.

int connect_to(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// Reads what comes until the connection closes, `until` has come, or
// `milliseconds` pass.
std::string read_from(int s, const std::string& until = "", int milliseconds = 3000) {
  std::string got;
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    pollfd p{s, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[65536];
    const ssize_t n = ::read(s, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
    if (!until.empty() && got.find(until) != std::string::npos) break;
  }
  return got;
}

std::string ask(int port, const std::string& request) {
  const int s = connect_to(port);
  if (s < 0) return "";
  [[maybe_unused]] const ssize_t n = ::write(s, request.data(), request.size());
  std::string got = read_from(s);
  ::close(s);
  return got;
}

class LiveServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server.publish(1, "<p>first page</p>", "");
    ASSERT_EQ(server.start(0), "");
    port = server.port();
    host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
    EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(port) + page);
  }
  const std::string page = "/" + std::string(32, 'a') + "/";
  live_server server{std::string(32, 'a')};
  int port = 0;
  std::string host;
};

TEST_F(LiveServer, ServesThePageAndRefusesTheRestOverTheWire) {
  const std::string page = ask(
      port, "GET " + this->page + " HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
  EXPECT_EQ(page.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << page;
  EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
  EXPECT_NE(page.find("Content-Security-Policy: default-src 'none'"), std::string::npos);
  EXPECT_NE(page.find("\r\n\r\n<p>first page</p>"), std::string::npos);

  const std::string foreign =
      ask(port, "GET " + this->page + " HTTP/1.1\r\nHost: rebind.example:" +
                    std::to_string(port) + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(foreign.rfind("HTTP/1.1 403 ", 0), 0u) << foreign;
  EXPECT_EQ(foreign.find("first page"), std::string::npos);
  EXPECT_EQ(ask(port, "GET /x HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n")
                .rfind("HTTP/1.1 404 ", 0),
            0u);
  // A request the server does not read the body of: the body is not taken
  // for a second request, the connection ends with the refusal.
  const std::string smuggled = "GET " + this->page + " HTTP/1.1\r\n" + host +
                               "X-Pad: " + std::string(20, 'p') + "\r\n\r\n";
  const std::string post =
      ask(port, "POST " + this->page + " HTTP/1.1\r\n" + host + "Content-Length: " +
                    std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled);
  EXPECT_EQ(post.rfind("HTTP/1.1 405 ", 0), 0u) << post;
  EXPECT_NE(post.find("Allow: GET, HEAD\r\n"), std::string::npos);
  EXPECT_EQ(post.find("first page"), std::string::npos) << post;
  // Not a method at all.
  EXPECT_EQ(ask(port, "BREW / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n")
                .rfind("HTTP/1.1 400 ", 0),
            0u);
}

TEST_F(LiveServer, SendsEachUpdateToTheOpenPages) {
  const int s = connect_to(port);
  ASSERT_GE(s, 0);
  const std::string request = "GET " + page + "events?v=1 HTTP/1.1\r\n" + host + "\r\n";
  ASSERT_EQ(::write(s, request.data(), request.size()),
            static_cast<ssize_t>(request.size()));
  // First what the page is told at once: no newer page, no problem.
  const std::string first = read_from(s, "\"versione\":1");
  EXPECT_NE(first.find("Content-Type: text/event-stream"), std::string::npos) << first;
  EXPECT_NE(first.find("data: {\"problema\":\"\",\"versione\":1}"), std::string::npos)
      << first;

  server.publish(2, "<p>second page</p>", "");
  const std::string second = read_from(s, "\"versione\":2");
  EXPECT_NE(second.find("<p>second page</p>"), std::string::npos) << second;

  server.publish(2, "<p>second page</p>", "cannot open 'L'");
  const std::string third = read_from(s, "\"versione\":3");
  EXPECT_NE(third.find("\"problema\":\"cannot open 'L'\""), std::string::npos) << third;
  EXPECT_EQ(third.find("second page"), std::string::npos)
      << "the page it has is not sent";
  // The page it serves is the newest.
  EXPECT_NE(
      ask(port, "GET " + page + " HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n")
          .find("second page"),
      std::string::npos);

  // Stopping closes the stream.
  server.stop();
  const std::string rest = read_from(s);
  EXPECT_EQ(rest.find("versione"), std::string::npos);
  ::close(s);
  EXPECT_LT(connect_to(port), 0) << "nothing listens any more";
}

TEST_F(LiveServer, APortTakenIsAFailure) {
  live_server other;
  const std::string failure = other.start(port);
  EXPECT_EQ(failure, "cannot listen on 127.0.0.1:" + std::to_string(port) +
                         " (is the port taken?)");
}

// The process's resident memory, in bytes.
size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

int open_stream(int port, const std::string& path, const std::string& host) {
  const int s = connect_to(port);
  const std::string request = "GET " + path + "events?v=0 HTTP/1.1\r\n" + host + "\r\n";
  if (s >= 0) [[maybe_unused]]
    const ssize_t n = ::write(s, request.data(), request.size());
  return s;
}

// Sixteen pages open that read nothing while a large page is published:
// each stream writes from the one shared copy as its socket drains, so the
// memory does not grow with the pages; and the server still stops at once.
TEST_F(LiveServer, StreamsShareOnePageAndAStalledStreamDoesNotHoldTheStop) {
  std::vector<int> streams;
  for (int i = 0; i < 16; ++i) streams.push_back(open_stream(port, page, host));
  for (int s : streams) EXPECT_NE(read_from(s, "\"versione\":1", 3000), "");
  const size_t size = 16 << 20;
  std::string big(size, 'x');
  const size_t before = resident_bytes();
  server.publish(2, big, "");
  big.clear();
  big.shrink_to_fit();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const size_t grown = resident_bytes() - std::min(before, resident_bytes());
#if !defined(__SANITIZE_ADDRESS__)
  // The page and its two events, not sixteen copies of it. (The address
  // sanitizer holds freed blocks back, so resident size tells nothing there.)
  EXPECT_LT(grown, 5 * size) << grown / (1 << 20) << " MiB for 16 streams";
#else
  (void)grown;
#endif
  const auto start = std::chrono::steady_clock::now();
  server.stop();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(1))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  for (int s : streams) ::close(s);
}

// Pages that go away at once free their slots within a moment, not after
// the stream's next quiet period; a page that stops reading is dropped.
TEST_F(LiveServer, SlotsComeBackSoonAfterPagesGoAway) {
  std::vector<int> streams;
  for (int i = 0; i < 16; ++i) streams.push_back(open_stream(port, page, host));
  for (int s : streams) EXPECT_NE(read_from(s, "\"versione\":1", 3000), "");
  const int more = open_stream(port, page, host);
  EXPECT_NE(read_from(more, "too many pages open", 3000).find(" 503 "),
            std::string::npos);
  ::close(more);
  for (int s : streams) ::close(s);
  const auto start = std::chrono::steady_clock::now();
  std::string got;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    const int again = open_stream(port, page, host);
    got = read_from(again, "\"versione\":1", 1000);
    ::close(again);
    if (got.find(" 200 ") != std::string::npos) break;
  }
  EXPECT_NE(got.find(" 200 "), std::string::npos) << got;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

}  // namespace
