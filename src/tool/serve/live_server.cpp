#include "tool/serve/live_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/time.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr const char* loopback = "127.0.0.1";
// Event streams open at once: each holds one of the server's threads, and
// some must stay free for the page itself.
constexpr int most_streams = 16;
constexpr int threads = 24;
// Connections accepted and waiting for a thread; past them the system's
// own queue holds new ones.
constexpr size_t most_waiting = 64;
// A stream with nothing to send says it is still there this often, so that
// a browser gone away is noticed and its slot freed.
constexpr auto heartbeat = std::chrono::seconds(1);
// How long a socket may take nothing before its stream or page is dropped,
// and the step in which that is waited (the stop is noticed between two).
constexpr auto longest_stall = std::chrono::seconds(5);
constexpr time_t stall_step_us = 250000;
// The most a stream or the page writes at once from the shared text: what
// it holds apart from it.
constexpr size_t piece = 16384;

const std::shared_ptr<const std::string> retry_line = std::make_shared<const std::string>(
    "retry: 1000\n\n");  // reconnect soon after a break
const std::shared_ptr<const std::string> still_here =
    std::make_shared<const std::string>(": still here\n\n");

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The token compared in a time that does not tell how much of it matched.
bool same_secret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ |= static_cast<unsigned char>(a[i] ^ b[i]);
  return differ == 0;
}

// 127.0.0.1 or localhost, with the port unless it is HTTP's own.
bool own_host(std::string_view host, int port) {
  const std::string number = std::to_string(port);
  for (std::string_view name : {"127.0.0.1", "localhost"}) {
    if (host.size() < name.size() || !same_text(host.substr(0, name.size()), name))
      continue;
    const std::string_view rest = host.substr(name.size());
    if (rest.empty() ? port == 80 : rest[0] == ':' && rest.substr(1) == number)
      return true;
  }
  return false;
}

// The server's threads, with a bounded queue of connections waiting for
// one: when it is full the listening thread waits, and new connections wait
// in the system's queue, costing us nothing. The newest connection is
// served first, so that the author's page is not kept waiting behind a
// crowd of idle ones.
class bounded_pool : public httplib::TaskQueue {
 public:
  explicit bounded_pool(int n) {
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
  }
  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(m_);
    room_.wait(lock, [&] { return jobs_.size() < most_waiting || shutdown_; });
    jobs_.push_back(std::move(fn));
    lock.unlock();
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard lock(m_);
      shutdown_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(m_);
        ready_.wait(lock, [&] { return !jobs_.empty() || shutdown_; });
        if (jobs_.empty()) return;  // shut down, every connection closed
        fn = std::move(jobs_.back());
        jobs_.pop_back();
      }
      room_.notify_one();
      fn();  // what it throws ends the program, as the tool's main says
    }
  }
  std::mutex m_;
  std::condition_variable ready_, room_;
  std::deque<std::function<void()>> jobs_;
  bool shutdown_ = false;
  std::vector<std::thread> threads_;
};

// Memory freed by the streams goes back to the system, not only to the
// allocator's pools of the threads that freed it.
void give_memory_back() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

std::string random_token() {
  std::random_device random;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
    token += part;
  }
  return token;
}

int request_refusal(const request_facts& r, std::string_view token, int port) {
  if (r.hosts != 1) return 400;
  if (!own_host(r.host, port)) return 403;
  // A page of another origin (or of none, "null") has no business here.
  if (!r.origin.empty()) {
    constexpr std::string_view scheme = "http://";
    if (r.origin.substr(0, scheme.size()) != scheme ||
        !own_host(r.origin.substr(scheme.size()), port))
      return 403;
  }
  // Nor has a page of another site, or of this one on another port (the
  // same site for a browser), even when it sends no Origin (a "no-cors"
  // fetch): only the page itself and the author's own address bar.
  if (!r.fetch_site.empty() && r.fetch_site != "same-origin" && r.fetch_site != "none")
    return 403;
  const std::string_view path = r.path;
  const bool under_token = path.size() > token.size() + 1 && path[0] == '/' &&
                           same_secret(path.substr(1, token.size()), token) &&
                           path[token.size() + 1] == '/';
  const std::string_view rest = under_token ? path.substr(token.size() + 2) : "-";
  if (rest != "" && rest != "events") return 404;
  if (r.method != "GET" && r.method != "HEAD") return 405;
  return 0;
}

std::string update_event(uint64_t versione, uint64_t versione_pagina,
                         const std::string& pagina, const std::string& problema,
                         uint64_t pagina_mostrata) {
  nlohmann::json j = {{"versione", versione}, {"problema", problema}};
  if (versione_pagina != pagina_mostrata) {
    j["versione_pagina"] = versione_pagina;
    j["pagina"] = pagina;
  }
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct live_server::state {
  httplib::Server http;
  std::thread thread;
  std::atomic<bool> listening_ended{false};
  int port = 0;
  std::string token;

  std::mutex m;
  std::condition_variable changed;
  uint64_t versione = 0;  // of the last update published
  uint64_t versione_pagina = 0;
  std::shared_ptr<const std::string> pagina = std::make_shared<std::string>();
  // The last update as an event, for a page that has its page and for one
  // that has not: made once, shared by every stream.
  std::shared_ptr<const std::string> event_short, event_full;
  std::atomic<bool> stopping{false};
  std::atomic<int> streams{0};

  // What one event stream has sent, and what it is sending.
  struct stream {
    uint64_t versione = 0;
    uint64_t pagina_mostrata = 0;
    bool first = true;
    std::shared_ptr<const std::string> sending;
    size_t sent = 0;
  };

  // Waits for the socket to take more, in steps, for at most the longest
  // stall: false when it did not, when the other end has gone (the library
  // tells that at once, without waiting its step), or the server stops.
  bool writable(httplib::DataSink& sink) const {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    for (;;) {
      const auto asked = clock::now();
      if (sink.is_writable()) return !stopping;
      const auto now = clock::now();
      if (stopping || now - asked < std::chrono::microseconds(stall_step_us / 2) ||
          now - start > longest_stall)
        return false;
    }
  }

  void serve_page(httplib::Response& res) {
    std::shared_ptr<const std::string> p;
    {
      std::lock_guard lock(m);
      p = pagina;
    }
    // The page fetches nothing: only its own inline script and style, and
    // its own events.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; script-src 'unsafe-inline'; style-src "
                   "'unsafe-inline'; connect-src 'self'; img-src data:; base-uri 'none'; "
                   "form-action 'none'; frame-ancestors 'none'");
    res.set_content_provider(
        p->size(), "text/html; charset=utf-8",
        [this, p](size_t offset, size_t length, httplib::DataSink& sink) {
          return writable(sink) &&
                 sink.write(p->data() + offset, std::min(length, piece));
        });
  }

  // The next thing a stream sends, once there is one: false when the
  // server stops.
  bool next_event(stream& s) {
    std::unique_lock lock(m);
    if (s.first) {
      s.first = false;
      s.sending = retry_line;
      return true;
    }
    changed.wait_for(lock, heartbeat, [&] { return stopping || versione > s.versione; });
    if (stopping) return false;
    if (versione > s.versione) {
      s.sending = s.pagina_mostrata == versione_pagina ? event_short : event_full;
      s.versione = versione;
      s.pagina_mostrata = versione_pagina;
    } else {
      s.sending = still_here;
    }
    return true;
  }

  void serve_events(const httplib::Request& req, httplib::Response& res) {
    if (++streams > most_streams) {
      --streams;
      res.status = 503;
      res.set_content("too many pages open\n", "text/plain; charset=utf-8");
      return;
    }
    auto s = std::make_shared<stream>();
    // The version of the page that asks, so that it is sent no copy of it.
    try {
      s->pagina_mostrata = std::stoull(req.get_param_value("v"));
    } catch (const std::exception&) {
      s->pagina_mostrata = 0;
    }
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, s](size_t, httplib::DataSink& sink) {
          if (!s->sending && !next_event(*s)) return false;
          if (!writable(sink)) return false;
          const size_t n = std::min(piece, s->sending->size() - s->sent);
          if (!sink.write(s->sending->data() + s->sent, n)) return false;
          s->sent += n;
          if (s->sent == s->sending->size()) {
            s->sending.reset();
            s->sent = 0;
          }
          return true;
        },
        [this, s](bool) {
          s->sending.reset();
          if (--streams == 0) give_memory_back();
        });
  }
};

live_server::live_server(std::string token) : s_(std::make_unique<state>()) {
  s_->token = std::move(token);
  httplib::Server& http = s_->http;
  http.new_task_queue = [] { return new bounded_pool(threads); };
  // Not SO_REUSEPORT, the library's choice on Linux: another program could
  // then listen on the same port and take some of the connections. A send
  // that takes nothing for a second fails (the accepted sockets inherit
  // it), whatever the library waits for.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const timeval send_limit{1, 0};
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
  });
  http.set_keep_alive_timeout(1);
  http.set_read_timeout(1, 0);
  http.set_write_timeout(0, stall_step_us);
  http.set_payload_max_length(1 << 16);
  http.set_default_headers({{"Cache-Control", "no-store"},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"}});
  http.set_pre_routing_handler(
      [this](const httplib::Request& req, httplib::Response& res) {
        const int refusal = request_refusal(
            {req.method, req.path, req.get_header_value("Host"),
             req.get_header_value_count("Host"), req.get_header_value("Origin"),
             req.get_header_value("Sec-Fetch-Site")},
            s_->token, s_->port);
        if (refusal == 0) return httplib::Server::HandlerResponse::Unhandled;
        res.status = refusal;
        if (refusal == 405) res.set_header("Allow", "GET, HEAD");
        // What was sent with it is not read: the connection ends with the answer.
        res.set_header("Connection", "close");
        res.set_content(refusal == 400   ? "one Host, please\n"
                        : refusal == 403 ? "forbidden\n"
                        : refusal == 404 ? "not found\n"
                                         : "method not allowed\n",
                        "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
      });
  // Every path the handler lets through is the page's or its events'.
  http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.path.size() > 6 && req.path.substr(req.path.size() - 6) == "events")
      s_->serve_events(req, res);
    else
      s_->serve_page(res);
  });
}

live_server::~live_server() { stop(); }

void live_server::publish(uint64_t versione_pagina, std::string pagina,
                          std::string problema) {
  // The events are made before the lock is taken (the streams go on sending
  // meanwhile), from the page the server holds when it is the same one.
  uint64_t versione;
  std::shared_ptr<const std::string> held;
  {
    std::lock_guard lock(s_->m);
    versione = s_->versione + 1;
    if (versione_pagina == s_->versione_pagina) held = s_->pagina;
  }
  if (!held) held = std::make_shared<const std::string>(std::move(pagina));
  pagina = std::string();
  const auto event = [&](uint64_t shown) {
    return std::make_shared<const std::string>(
        "event: update\ndata: " +
        update_event(versione, versione_pagina, *held, problema, shown) + "\n\n");
  };
  std::shared_ptr<const std::string> event_short = event(versione_pagina);
  std::shared_ptr<const std::string> event_full = event(0);
  {
    std::lock_guard lock(s_->m);
    s_->versione = versione;
    s_->versione_pagina = versione_pagina;
    s_->pagina = std::move(held);
    s_->event_short = std::move(event_short);
    s_->event_full = std::move(event_full);
  }
  s_->changed.notify_all();
  give_memory_back();
}

std::string live_server::start(int port) {
  // A browser that goes away mid-answer must not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  const int p = port == 0 ? s_->http.bind_to_any_port(loopback)
                : s_->http.bind_to_port(loopback, port) ? port
                                                        : -1;
  if (p <= 0) {
    return "cannot listen on " + std::string(loopback) + ":" + std::to_string(port) +
           (port == 0 ? "" : " (is the port taken?)");
  }
  s_->port = p;
  s_->thread = std::thread([this] {
    s_->http.listen_after_bind();
    s_->listening_ended = true;
  });
  return "";
}

int live_server::port() const { return s_->port; }

std::string live_server::url() const {
  return "http://" + std::string(loopback) + ":" + std::to_string(s_->port) + "/" +
         s_->token + "/";
}

void live_server::stop() {
  s_->stopping = true;
  {
    std::lock_guard lock(s_->m);  // a stream between its test and its wait
  }
  s_->changed.notify_all();
  if (!s_->thread.joinable()) return;
  // The thread may not have begun to listen yet: stop() only stops a server
  // that runs.
  while (!s_->listening_ended) {
    if (s_->http.is_running()) {
      s_->http.stop();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  s_->thread.join();
}
