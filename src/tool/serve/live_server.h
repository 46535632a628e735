// The live page's server: the report page at "/TOKEN/" and its updates as
// server-sent events at "/TOKEN/events", on the loopback address only. The
// token is drawn at random for each run and shown only to the author, so
// that the other users of the machine cannot read the page.
//
// It answers nothing else: a request whose Host is not the address it
// listens on (127.0.0.1 or localhost with its port), or that has more than
// one Host, is refused, which defeats DNS rebinding, as is one that comes
// from a page of another origin or site (Origin, Sec-Fetch-Site); other
// paths are not found, other methods not allowed; nothing is served from
// the file system.
//
// Its memory is bounded by design: the page and each update are made once
// and shared by every stream, written from there as each socket drains; a
// stream that takes nothing for a few seconds is dropped; streams,
// connections and the connections waiting for a thread are bounded, and an
// idle connection is closed after a second.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A new token for the served paths: 128 random bits, in hexadecimal.
std::string random_token();

// What the server looks at in a request before serving it. `origin` and
// `fetch_site` (Sec-Fetch-Site) are "" when the request has none.
struct request_facts {
  std::string_view method, path, host;
  size_t hosts = 1;  // how many Host headers it has
  std::string_view origin, fetch_site;
};

// What the server answers a request before looking at what it asks for: 0
// to serve it, or the refusing status (400 not one Host, 403 a foreign Host,
// Origin or site, 404 a path not served, 405 a method other than GET and
// HEAD). The paths served are "/TOKEN/" and "/TOKEN/events".
int request_refusal(const request_facts& r, std::string_view token, int port);

// One update as the page's script reads it: a JSON object with the
// `versione` of the update, the `problema` ("" when the documents could be
// read) and, when the page is newer than `pagina_mostrata`, the `pagina`
// itself.
std::string update_event(uint64_t versione, uint64_t versione_pagina,
                         const std::string& pagina, const std::string& problema,
                         uint64_t pagina_mostrata);

class live_server {
 public:
  explicit live_server(std::string token = random_token());
  ~live_server();  // stops it
  live_server(const live_server&) = delete;
  live_server& operator=(const live_server&) = delete;

  // What the page shows: the page of version `versione_pagina` and why the
  // documents cannot be read now (""). Every page open is sent it. When
  // the version is that of the page published last, `pagina` is not looked
  // at (it may be empty).
  void publish(uint64_t versione_pagina, std::string pagina, std::string problema);

  // Listens on 127.0.0.1 at `port` (0: a free one) and serves from another
  // thread. Returns "" or the failure to show.
  std::string start(int port);
  int port() const;
  // Where the page is: http://127.0.0.1:PORT/TOKEN/
  std::string url() const;

  // Closes the event streams and stops listening.
  void stop();

 private:
  struct state;
  std::unique_ptr<state> s_;
};
