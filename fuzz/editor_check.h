// One fuzz case of the language server (scenario lsp). On the documents of
// build_check.h's layout: both opened in an editor session, built, changed
// incrementally and built again, asked for hover, completion, definition,
// references, the outline, workspace symbols and the code actions; every
// message the server sends is JSON of the protocol's shape and every range
// lies in its document. On the same bytes sent as the editor's stream
// (arbitrary framing and JSON): no crash, no hang, every message
// well-formed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "build_check.h"
#include "tool/editor/editor_text.h"
#include "tool/editor/language_server.h"
#include "tool/editor/lsp_framing.h"
#include "tool/platform/encoding.h"

namespace editor_check {

using nlohmann::json;

// The problems with one message the server sent.
inline void check_message(const std::string& body,
                          const std::map<std::string, editor_text>& texts,
                          std::vector<std::string>& problems) {
  // Parsing without exceptions turns bad input into a discarded value, so a message that is not
  // JSON is recorded as a problem instead of ending the case.
  const json m = json::parse(body, nullptr, false);
  if (m.is_discarded() || !m.is_object()) {
    problems.push_back("not a JSON object: " + body.substr(0, 200));
    return;
  }
  if (m.value("jsonrpc", "") != "2.0")
    problems.push_back("no jsonrpc 2.0: " + body.substr(0, 200));
  // A message with an id counts as an answer: exactly one of result and error must be present, and
  // an error needs an integer code. Nothing else in an answer is checked.
  if (m.contains("id")) {
    if (m.contains("result") == m.contains("error"))
      problems.push_back("an answer needs a result or an error: " + body.substr(0, 200));
    if (m.contains("error") && !(m["error"].is_object() && m["error"].contains("code") &&
                                 m["error"]["code"].is_number_integer()))
      problems.push_back("an error without a code: " + body.substr(0, 200));
    return;
  }
  // A message without an id must be a diagnostics publication. Any other notification is recorded
  // and not looked into further.
  if (m.value("method", "") != "textDocument/publishDiagnostics") {
    problems.push_back("an unexpected notification: " + body.substr(0, 200));
    return;
  }
  const json& p = m["params"];
  const auto t = texts.find(p.value("uri", ""));
  // Both ends of a range are tested. Line and character are in UTF-16 units. The range fails if
  // its line is not below lines(), if its character is past the position asked for with UINT32_MAX
  // characters (used here as the line's end), or if its byte offset is past the text.
  const auto check_range = [&](const json& range) {
    for (const char* end : {"start", "end"}) {
      const uint32_t line = range[end]["line"];
      const uint32_t character = range[end]["character"];
      // The position must be one the text has.
      const size_t at = t->second.offset({line, character}, position_encoding::utf16);
      // The line's end is asked for only when the line exists, so position is never called for a
      // line the text lacks.
      const text_position back =
          line < t->second.lines()
              ? t->second.position(line, UINT32_MAX, position_encoding::utf16)
              : text_position{};
      if (line >= t->second.lines() || character > back.character ||
          at > t->second.text().size())
        problems.push_back("a range past its document: " + range.dump());
    }
  };
  for (const json& d : p["diagnostics"]) {
    if (!d.contains("message") || !d["message"].is_string() || !d.contains("range")) {
      problems.push_back("a diagnostic without message or range");
      continue;
    }
    if (t == texts.end()) continue;
    check_range(d["range"]);
    // A fix's edits lie in the document too.
    if (d.contains("data")) {
      for (const json& e : d["data"]["fix"]["edits"]) check_range(e["range"]);
    }
  }
}

// Two independent runs on one input: a scripted editor session, then the raw bytes as the server's
// input stream. An empty result means the case passed.
inline std::vector<std::string> run_case(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  const build_check::fuzz_case c = build_check::split_input(data, size);
  const std::string line_path = "/nonexistent-scenario-fuzz/F_linea.txt";
  const std::string train_path = "/nonexistent-scenario-fuzz/F_T-.txt";
  // The split input is treated as CP-1252 and converted to UTF-8, the encoding the protocol's JSON
  // text carries.
  const std::string line_text = cp1252_a_utf8(c.line);
  const std::string train_text = cp1252_a_utf8(c.train);

  // The documents in an editor session.
  {
    language_server s;
    // Mirrors each open document by URI, so ranges in the server's messages are checked against
    // the text it should hold.
    std::map<std::string, editor_text> texts;
    // Stamps jsonrpc on each request and checks every message the server returns for it.
    const auto send = [&](json m) {
      m["jsonrpc"] = "2.0";
      for (const std::string& out : s.handle(m.dump()))
        check_message(out, texts, problems);
    };
    std::map<std::string, json> published;  // the last findings, by URI
    // Builds, publishes and checks the output. It also keeps the last diagnostics per URI so the
    // code action request can send them back.
    const auto settle = [&] {
      for (const std::string& out : s.publish(s.build())) {
        check_message(out, texts, problems);
        const json m = json::parse(out, nullptr, false);
        if (m.is_object() && m.contains("params") && m["params"].contains("diagnostics"))
          published[m["params"].value("uri", "")] = m["params"]["diagnostics"];
      }
    };
    // The initialize request and the initialized notification come before any document is opened.
    send({{"id", 1},
          {"method", "initialize"},
          {"params", {{"capabilities", json::object()}}}});
    send({{"method", "initialized"}, {"params", json::object()}});
    const auto open = [&](const std::string& path, const std::string& text) {
      texts[uri_of_path(path)] = editor_text(text);
      json d = {{"uri", uri_of_path(path)},
                {"languageId", "scenario"},
                {"version", 1},
                {"text", text}};
      send({{"method", "textDocument/didOpen"}, {"params", {{"textDocument", d}}}});
    };
    // Either document may be missing from the input; only the present ones are opened.
    if (c.line_present) open(line_path, line_text);
    if (c.train_present) open(train_path, train_text);
    settle();
    // The change and all the requests target the train document, so they run only when it was
    // opened.
    if (c.train_present) {
      // The train source's second line deleted, unsaved.
      editor_text& t = texts[uri_of_path(train_path)];
      t.replace({1, 0}, {2, 0}, "", position_encoding::utf16);
      json change;
      change["textDocument"] = {{"uri", uri_of_path(train_path)}, {"version", 2}};
      change["contentChanges"] =
          json::array({{{"range",
                         {{"start", {{"line", 1}, {"character", 0}}},
                          {"end", {{"line", 2}, {"character", 0}}}}},
                        {"text", ""}}});
      send({{"method", "textDocument/didChange"}, {"params", change}});
      settle();
      // Asks at (0,0), (1,3), (2,6) and (3,9). These may lie past the end of a short document; the
      // answers are checked the same way.
      for (uint32_t l = 0; l < 4; ++l) {
        json hover;
        hover["textDocument"] = {{"uri", uri_of_path(train_path)}};
        hover["position"] = {{"line", l}, {"character", 3 * l}};
        for (const char* method :
             {"textDocument/hover", "textDocument/completion", "textDocument/definition",
              "textDocument/references"}) {
          // Ids 10 to 13 are shared by the four methods. check_message never matches answers to
          // ids.
          send({{"id", 10 + l}, {"method", method}, {"params", hover}});
        }
      }
      json outline;
      outline["textDocument"] = {{"uri", uri_of_path(train_path)}};
      send({{"id", 20}, {"method", "textDocument/documentSymbol"}, {"params", outline}});
      // The quick fixes and the fix-all action over what was published.
      json actions = outline;
      // An empty range at the document's start, with the published diagnostics as context, asks
      // for quick fixes and fix-all.
      actions["range"] = {{"start", {{"line", 0}, {"character", 0}}},
                          {"end", {{"line", 0}, {"character", 0}}}};
      actions["context"] = {{"diagnostics", published[uri_of_path(train_path)]},
                            {"only", {"quickfix", "source.fixAll"}}};
      send({{"id", 21}, {"method", "textDocument/codeAction"}, {"params", actions}});
      send({{"id", 22}, {"method", "workspace/symbol"}, {"params", {{"query", "a"}}}});
    }
    // A shutdown followed by exit must leave the server exited with status 0.
    send({{"id", 2}, {"method", "shutdown"}});
    send({{"method", "exit"}});
    if (!s.exited() || s.exit_status() != 0) problems.push_back("no orderly exit");
  }

  // The same bytes as the editor's stream, in pieces, with quiet times.
  {
    // The line and train bytes together become the input stream, so its framing and JSON are
    // arbitrary.
    const std::string stream = c.line + c.train;
    size_t at = 0;
    bool quiet = false;
    std::string sent;
    serve_editor(
        [&](char* buffer, size_t room, int) -> long {
          if (at >= stream.size()) return 0;
          quiet = !quiet;
          if (quiet) return -1;
          const size_t n =
              std::min({room, stream.size() - at,
                        size_t{1} + static_cast<unsigned char>(stream[at]) % 97});
          stream.copy(buffer, n, at);
          at += n;
          return static_cast<long>(n);
        },
        [&](const std::string& bytes) {
          sent += bytes;
          return true;
        });
    // The collected output is split back into messages. With no texts known, each body is checked
    // only for its shape.
    message_reader r;
    r.feed(sent);
    std::string body;
    const std::map<std::string, editor_text> none;
    for (;;) {
      const message_reader::result k = r.next(body);
      if (k == message_reader::result::none) break;
      // A malformed frame stops the reading, since later boundaries cannot be trusted.
      if (k == message_reader::result::malformed) {
        problems.push_back("the server's own framing is malformed");
        break;
      }
      check_message(body, none, problems);
    }
  }
  return problems;
}

}  // namespace editor_check
