// How long an author waits for the live page after saving: `scenario serve`
// run as a user runs it, on the built-in pair made by `scenario new`, with a
// page's event stream open as the browser holds it. The train source is
// saved again and again with a change, alternately written in place and
// written to another file renamed into place (the two ways editors save),
// and each time the time from the save's first step to the page's update
// arriving on the stream is taken: the watch, its quiet time, the build,
// the page and the event.
//
//   serve_bench [ROUNDS]
//
// Prints the median and the spread for each way, then the budget: the
// page's update within 30 ms of a save. Exit status 1 when it is missed or
// the measurement could not be made.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace {

using steady = std::chrono::steady_clock;

constexpr double budget_ms = 30;

pid_t start(const std::vector<std::string>& args, int out_fd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Reads from `fd` into `into` until `until` is in it past `from`, or the
// time is up; the position just after it, or npos.
size_t read_until(int fd, std::string& into, size_t from, const std::string& until,
                  int milliseconds) {
  const steady::time_point end = steady::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    const size_t at = into.find(until, from);
    if (at != std::string::npos) return at + until.size();
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - steady::now())
            .count();
    if (left <= 0) return std::string::npos;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return std::string::npos;
    into.append(buffer, static_cast<size_t>(n));
  }
}

bool write_file(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return ::close(fd) == 0 && ok;
}

bool save(const std::string& path, const std::string& bytes, bool renamed) {
  if (!renamed) return write_file(path, bytes);
  const std::string other = path + ".new";
  return write_file(other, bytes) && ::rename(other.c_str(), path.c_str()) == 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t h = v.size() / 2;
  return v.size() % 2 != 0 ? v[h] : (v[h - 1] + v[h]) / 2;
}

struct serve_process {
  pid_t pid = -1;
  ~serve_process() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
};

// The processor time a process has had so far, in milliseconds (-1 when
// the system does not tell): on a loaded machine the wall time of a save
// also holds the wait for a processor.
double cpu_ms(pid_t pid) {
  const std::string stat = read_bytes("/proc/" + std::to_string(pid) + "/schedstat");
  if (stat.empty()) return -1;
  return std::strtod(stat.c_str(), nullptr) / 1e6;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "serve_bench: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
  temp_folder d;
  const pid_t made = start({SCENARIO_TOOL, "new", d.file("D")}, -1);
  int status = 0;
  if (made <= 0 || ::waitpid(made, &status, 0) != made || status != 0)
    return fail("scenario new did not make the built-in pair");
  const std::string line = d.file("D/Vardelia_linea.txt");
  const std::string train = d.file("D/Vardelia_Corvessa-.txt");
  const std::string original = read_bytes(train);
  if (original.empty()) return fail("cannot read " + train);

  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return fail("cannot make a pipe");
  serve_process serve;
  serve.pid = start({SCENARIO_TOOL, "serve", line, train, "--port", "0"}, out[1]);
  ::close(out[1]);
  if (serve.pid <= 0) return fail("cannot start scenario serve");
  std::string said;
  const std::string prefix = "serving http://127.0.0.1:";
  const size_t after = read_until(out[0], said, 0, "/\n", 10000);
  const size_t at = said.find(prefix);
  if (after == std::string::npos || at == std::string::npos)
    return fail("scenario serve did not say where it serves: " + said);
  const int port = std::atoi(said.c_str() + at + prefix.size());

  // The page's event stream, as the page opens it.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    return fail("cannot connect to port " + std::to_string(port));
  const std::string host = "127.0.0.1:" + std::to_string(port);
  const std::string request = "GET /events?v=0 HTTP/1.1\r\nHost: " + host +
                              "\r\nAccept: text/event-stream\r\n\r\n";
  if (::write(s, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
    return fail("cannot ask for the events");
  std::string stream;
  size_t seen = read_until(s, stream, 0, "event: update", 10000);
  if (seen == std::string::npos) return fail("no first update on the event stream");

  const char* const ways[] = {"written in place", "renamed into place"};
  std::vector<double> ms[2], cpu[2];
  for (int round = 0; round < rounds; ++round) {
    // A pause, as between an author's saves: the page is up to date.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::string bytes = round % 2 == 0 ? original + "\r\n" : original;
    const bool renamed = (round / 2) % 2 != 0;
    const double cpu0 = cpu_ms(serve.pid);
    const steady::time_point t0 = steady::now();
    if (!save(train, bytes, renamed)) return fail("cannot save " + train);
    seen = read_until(s, stream, seen, "event: update", 5000);
    if (seen == std::string::npos)
      return fail("no update after save " + std::to_string(round));
    ms[renamed].push_back(
        std::chrono::duration<double, std::milli>(steady::now() - t0).count());
    cpu[renamed].push_back(cpu_ms(serve.pid) - cpu0);
  }
  ::close(s);

  bool met = true;
  std::printf("From a save to the live page's update, %d saves:\n", rounds);
  for (int w = 0; w < 2; ++w) {
    const double m = median(ms[w]);
    const auto [lo, hi] = std::minmax_element(ms[w].begin(), ms[w].end());
    std::printf(
        "  %-20s median %6.2f ms, from %6.2f to %6.2f ms; processor time of the watch "
        "and build %.2f ms\n",
        ways[w], m, *lo, *hi, median(cpu[w]));
    met &= m <= budget_ms;
  }
  std::printf("\nBudget\n");
  for (int w = 0; w < 2; ++w) {
    const double m = median(ms[w]);
    std::printf("  %-58s %8.2f ms <= %8.2f ms %s\n",
                (std::string("a save's live page, ") + ways[w]).c_str(), m, budget_ms,
                m <= budget_ms ? "met" : "MISSED");
  }
  return met ? 0 : 1;
}
