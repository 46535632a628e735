// How long an author waits for the findings after typing: the language
// server serving an editor in this process, with the built-in pair open.
//
//   editor/change_to_findings/builtin  from a change sent to the last of the
//       two documents' findings received, through serve_editor as `scenario
//       lsp` runs it: the quiet time it waits for more typing, the build of
//       the pair, the findings rendered and framed
//   editor/rebuild/builtin  the same change handled, built and published
//       in the server directly: no waiting, no framing
//
//   editor/first_findings/{16000,64000}  a train source of that many error
//       rows (a signal row copied) opened: its findings and its line
//       source's built, rendered and published by the server directly
//   check/{16000,64000}  `scenario check` on the same documents saved, every
//       error shown as JSON, as a process
//
// Then the budgets: a change's findings within 100 ms, and the first
// findings of the error rows within 2 x check's time for the same rows.
// Exit status 1 when one is missed or a benchmark could not run.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "documents/documents.h"
#include "scenario/naming.h"
#include "scenario/scenario_state.h"
#include "support/temp_folder.h"
#include "tool/editor/language_server.h"
#include "tool/editor/lsp_framing.h"
#include "tool/platform/encoding.h"

using nlohmann::json;
using steady = std::chrono::steady_clock;

namespace {

constexpr double budget_ms = 100;
// The editor's first findings of many error rows against check's.
constexpr double check_ratio = 2;

// The built-in pair written to a folder, and its texts as an editor holds
// them (UTF-8).
struct builtin_pair {
  temp_folder folder;
  std::string line_path, train_path;
  std::string line_text, train_text;
  std::string failure;

  builtin_pair() {
    scenario_state st;
    st.cartella = folder.path();
    st.linea = identificativo_linea;
    st.treno = identificativo_treno;
    if (!dati_linea(st).ok() || !dati_treno(st).ok()) {
      failure = "cannot write the built-in documents";
      return;
    }
    line_path = file_path(st, file_kind::line_source);
    train_path = file_path(st, file_kind::train_source);
    line_text = cp1252_a_utf8(read_bytes(line_path));
    train_text = cp1252_a_utf8(read_bytes(train_path));
    if (line_text.empty() || train_text.empty()) failure = "cannot read them back";
  }
};

json message(const std::string& method, json params, int id = 0) {
  json m = {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
  if (id != 0) m["id"] = id;
  return m;
}

json opened(const std::string& path, const std::string& text) {
  return message("textDocument/didOpen", {{"textDocument",
                                           {{"uri", uri_of_path(path)},
                                            {"languageId", "scenario"},
                                            {"version", 1},
                                            {"text", text}}}});
}

// One character of the train source typed over, back and forth: the first
// digit of its last numeric row, so the findings stay those of a real
// document.
struct typing {
  uint32_t line = 0, character = 0;
  char original = '0';
  bool changed = false;
  int version = 1;

  explicit typing(const std::string& text) {
    uint32_t l = 0;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1, ++l) {
      const std::string row = text.substr(start, end - start);
      const size_t comma = row.find(',');
      if (comma == std::string::npos) continue;
      const size_t digit = row.find_first_of("123456789", comma);
      if (digit == std::string::npos) continue;
      line = l;
      character = static_cast<uint32_t>(digit);
      original = row[digit];
    }
  }
  json next(const std::string& uri) {
    changed = !changed;
    const std::string with(1, changed ? (original == '9' ? '8' : '9') : original);
    return message("textDocument/didChange",
                   {{"textDocument", {{"uri", uri}, {"version", ++version}}},
                    {"contentChanges",
                     {{{"range",
                        {{"start", {{"line", line}, {"character", character}}},
                         {"end", {{"line", line}, {"character", character + 1}}}}},
                       {"text", with}}}}});
  }
};

// The editor's end of the two pipes, in memory.
class editor_pipes {
 public:
  void send(const json& m) {
    std::lock_guard<std::mutex> hold(lock_);
    input_ += frame(m.dump());
    ready_.notify_all();
  }
  void close() {
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
    ready_.notify_all();
  }
  // As read_standard_input: bytes, -1 when the time is up, 0 at the end.
  long read(char* buffer, size_t size, int milliseconds) {
    std::unique_lock<std::mutex> hold(lock_);
    const auto some = [&] { return !input_.empty() || closed_; };
    if (milliseconds < 0) {
      ready_.wait(hold, some);
    } else if (!ready_.wait_for(hold, std::chrono::milliseconds(milliseconds), some)) {
      return -1;
    }
    if (input_.empty()) return 0;
    const size_t n = std::min(size, input_.size());
    std::memcpy(buffer, input_.data(), n);
    input_.erase(0, n);
    return static_cast<long>(n);
  }
  bool write(const std::string& bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    const size_t body = bytes.find("\r\n\r\n");
    if (body == std::string::npos) return false;
    const json m = json::parse(bytes.substr(body + 4), nullptr, false);
    if (m.value("method", "") == "textDocument/publishDiagnostics") {
      ++published_;
      answered_.notify_all();
    }
    return true;
  }
  // Waits until `count` findings messages have come in all.
  bool wait_published(int count) {
    std::unique_lock<std::mutex> hold(lock_);
    return answered_.wait_for(hold, std::chrono::seconds(10),
                              [&] { return published_ >= count; });
  }
  int published() {
    std::lock_guard<std::mutex> hold(lock_);
    return published_;
  }

 private:
  std::mutex lock_;
  std::condition_variable ready_, answered_;
  std::string input_;
  bool closed_ = false;
  int published_ = 0;
};

double seconds_between(steady::time_point a, steady::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void bm_change_to_findings(benchmark::State& state) {
  const builtin_pair pair;
  if (!pair.failure.empty()) {
    state.SkipWithError(pair.failure.c_str());
    return;
  }
  editor_pipes pipes;
  std::thread server([&] {
    serve_editor([&](char* b, size_t n, int ms) { return pipes.read(b, n, ms); },
                 [&](const std::string& bytes) { return pipes.write(bytes); });
  });
  pipes.send(message("initialize",
                     {{"processId", nullptr}, {"capabilities", json::object()}}, 1));
  pipes.send(message("initialized", json::object()));
  pipes.send(opened(pair.line_path, pair.line_text));
  pipes.send(opened(pair.train_path, pair.train_text));
  bool ok = pipes.wait_published(2);
  typing t(pair.train_text);
  const std::string uri = uri_of_path(pair.train_path);
  for (auto _ : state) {
    if (!ok) break;
    // Both documents' findings come after each change.
    const int expected = pipes.published() + 2;
    const steady::time_point t0 = steady::now();
    pipes.send(t.next(uri));
    ok = pipes.wait_published(expected);
    state.SetIterationTime(seconds_between(t0, steady::now()));
  }
  pipes.send(message("shutdown", nullptr, 2));
  pipes.send(message("exit", nullptr));
  pipes.close();
  server.join();
  if (!ok) state.SkipWithError("the findings did not come within 10 s");
}

void bm_rebuild(benchmark::State& state) {
  const builtin_pair pair;
  if (!pair.failure.empty()) {
    state.SkipWithError(pair.failure.c_str());
    return;
  }
  language_server server;
  server.handle(
      message("initialize", {{"processId", nullptr}, {"capabilities", json::object()}}, 1)
          .dump());
  server.handle(message("initialized", json::object()).dump());
  server.handle(opened(pair.line_path, pair.line_text).dump());
  server.handle(opened(pair.train_path, pair.train_text).dump());
  server.publish(server.build());
  typing t(pair.train_text);
  const std::string uri = uri_of_path(pair.train_path);
  size_t published = 0;
  for (auto _ : state) {
    server.handle(t.next(uri).dump());
    published = server.publish(server.build()).size();
    benchmark::DoNotOptimize(published);
  }
  if (published != 2) state.SkipWithError("a change did not publish both documents");
}

// A pair whose train source holds `rows` copies of one signal row: each
// copy after the first an error.
struct error_rows_pair {
  temp_folder folder;
  std::string line_path = folder.file("E_linea.txt");
  std::string train_path = folder.file("E_T-.txt");
  std::string train_text;

  explicit error_rows_pair(int64_t rows) {
    write_bytes(line_path,
                "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n[fine]\r\n");
    train_text = "[generale]\r\n";
    for (int64_t i = 0; i < rows; ++i)
      train_text += "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n";
    train_text += "[fine]\r\n";
    write_bytes(train_path, train_text);
  }
};

void bm_first_findings(benchmark::State& state) {
  const error_rows_pair pair(state.range(0));
  size_t published = 0;
  for (auto _ : state) {
    language_server server;
    server.handle(message("initialize",
                          {{"processId", nullptr}, {"capabilities", json::object()}}, 1)
                      .dump());
    server.handle(opened(pair.train_path, pair.train_text).dump());
    for (const std::string& m : server.publish(server.build())) published += m.size();
  }
  benchmark::DoNotOptimize(published);
  if (published == 0) state.SkipWithError("no findings were published");
}

void bm_check(benchmark::State& state) {
  const error_rows_pair pair(state.range(0));
  const std::string command = std::string("'") + SCENARIO_TOOL + "' check '" +
                              pair.line_path + "' '" + pair.train_path +
                              "' --format json --error-limit 0 >/dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 1) {
      state.SkipWithError("check did not end with status 1");
      break;
    }
  }
}

// The benchmarks' medians (or only runs), by name.
class recording_reporter : public benchmark::ConsoleReporter {
 public:
  using benchmark::ConsoleReporter::ConsoleReporter;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) {
        failed = true;
        continue;
      }
      const bool aggregate = r.run_type == Run::RT_Aggregate;
      if (aggregate && r.aggregate_name != "median") continue;
      const std::string name = r.run_name.function_name;
      if (!aggregate && medians.count(name) > 0 && medians[name].aggregate) continue;
      medians[name] = {r.GetAdjustedRealTime(), aggregate};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  struct figure {
    double ms = 0;  // the reporter's unit is ms for both benchmarks
    bool aggregate = false;
  };
  std::map<std::string, figure> medians;
  bool failed = false;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("editor/change_to_findings/builtin", bm_change_to_findings)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("editor/rebuild/builtin", bm_rebuild)
      ->Unit(benchmark::kMillisecond);
  for (const int64_t rows : {16000, 64000}) {
    const std::string size = std::to_string(rows);
    benchmark::RegisterBenchmark(("editor/first_findings/" + size).c_str(),
                                 bm_first_findings)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark(("check/" + size).c_str(), bm_check)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  recording_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nBudgets\n");
  bool met = !reporter.failed;
  const auto figure = [&](const std::string& name) -> const double* {
    const auto f = reporter.medians.find(name);
    return f == reporter.medians.end() ? nullptr : &f->second.ms;
  };
  if (const double* change = figure("editor/change_to_findings/builtin")) {
    const bool ok = *change <= budget_ms;
    met = met && ok;
    std::printf("  %-58s %8.2f ms <= %8.2f ms %s (quiet time %d ms included)\n",
                "a change's findings in the editor, built-in pair", *change, budget_ms,
                ok ? "met" : "MISSED", quiet_milliseconds);
  }
  for (const char* size : {"16000", "64000"}) {
    const double* editor = figure(std::string("editor/first_findings/") + size);
    const double* check = figure(std::string("check/") + size);
    if (editor == nullptr || check == nullptr) continue;
    const bool ok = *editor <= check_ratio * *check;
    met = met && ok;
    std::printf(
        "  first findings of %s error rows in the editor %10.2f ms <= %.0f x "
        "check's %.2f ms %s\n",
        size, *editor, check_ratio, *check, ok ? "met" : "MISSED");
  }
  if (reporter.failed) std::printf("  a benchmark failed\n");
  return met ? 0 : 1;
}
