// The loop that serves an editor: messages read as they come and answered
// at once, builds started once the editor is quiet and run on a worker,
// their findings published when they end.
#include <chrono>
#include <future>

#include "tool/editor/language_server.h"
#include "tool/editor/lsp_framing.h"

namespace {

// How often the loop looks whether a running build has ended.
constexpr int poll_milliseconds = 5;

class on_thread : public build_worker {
 public:
  void start(build_job job) override {
    running_ = std::async(std::launch::async,
                          [j = std::move(job)] { return document_store::run(j); });
  }
  std::optional<build_result> done() override {
    if (!running_.valid() ||
        running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return std::nullopt;
    return running_.get();
  }
  build_result wait() override { return running_.get(); }

 private:
  std::future<build_result> running_;
};

class in_place : public build_worker {
 public:
  void start(build_job job) override { result_ = document_store::run(job); }
  std::optional<build_result> done() override { return std::exchange(result_, {}); }
  build_result wait() override { return std::move(*std::exchange(result_, {})); }

 private:
  std::optional<build_result> result_;
};

}  // namespace

std::unique_ptr<build_worker> thread_worker() { return std::make_unique<on_thread>(); }
std::unique_ptr<build_worker> inline_worker() { return std::make_unique<in_place>(); }

int serve_editor(const std::function<long(char*, size_t, int)>& read,
                 const std::function<bool(const std::string&)>& write,
                 std::unique_ptr<build_worker> worker) {
  if (!worker) worker = thread_worker();
  language_server server;
  message_reader reader;
  std::vector<char> buffer(size_t{1} << 16);
  bool building = false;
  // The findings of the running build, once it has ended (`wait`: waiting
  // for it).
  const auto finished = [&](bool wait) -> std::vector<std::string> {
    if (!building) return {};
    std::optional<build_result> r = wait ? worker->wait() : worker->done();
    if (!r) return {};
    building = false;
    return server.publish(std::move(*r));
  };
  const auto send = [&](const std::vector<std::string>& messages) {
    for (const std::string& m : messages) {
      if (!write(frame(m))) return false;
    }
    return true;
  };
  // Answers the messages read so far; false when the output failed.
  const auto take = [&]() {
    std::vector<std::string> bodies;
    std::string body;
    for (;;) {
      const message_reader::result r = reader.next(body);
      if (r == message_reader::result::none) break;
      if (r == message_reader::result::malformed) {
        if (!send(server.handle_all(bodies, [&] { return finished(true); })))
          return false;
        bodies.clear();
        if (!send(server.malformed_header())) return false;
        continue;
      }
      bodies.push_back(std::move(body));
    }
    return send(server.handle_all(bodies, [&] { return finished(true); }));
  };
  bool ended = false;
  while (!server.exited() && !ended) {
    const int wait = building           ? poll_milliseconds
                     : server.pending() ? quiet_milliseconds
                                        : -1;
    const long n = read(buffer.data(), buffer.size(), wait);
    if (n > 0) {
      reader.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
      if (!take()) return 2;
    } else if (n == 0) {
      ended = true;
    }
    if (server.exited()) break;
    // At the end of the input, what is left is built and published.
    if (!send(finished(ended))) return 2;
    if (!building && server.pending() && n <= 0) {
      worker->start(server.job());
      building = true;
      if (ended && !send(finished(true))) return 2;
    }
  }
  return server.exited() ? server.exit_status() : 1;
}
