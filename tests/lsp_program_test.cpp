// Whole-program tests of `scenario lsp`: the tool started as an editor
// starts it, spoken to over a pipe.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "tool/editor/language_server.h"
#include "tool/editor/lsp_framing.h"
#include "tool/platform/encoding.h"

using nlohmann::json;

namespace {

std::string message(json m) {
  m["jsonrpc"] = "2.0";
  return frame(m.dump());
}

struct session_result {
  int status = -1;
  std::vector<json> messages;  // what the server sent, in order
  std::string err;
  bool framed = true;  // every byte of stdout was a whole message
};

// Starts `scenario lsp` in `folder` and writes each piece of `pieces` to its
// stdin, `pause` seconds apart, then closes it.
session_result run_session(const std::string& folder,
                           const std::vector<std::string>& pieces,
                           const char* pause = "0.5") {
  temp_folder io;
  std::string feed = "(";
  for (size_t i = 0; i < pieces.size(); ++i) {
    write_bytes(io.file("in" + std::to_string(i)), pieces[i]);
    if (i > 0) feed += std::string("; sleep ") + pause + "; ";
    feed += "cat " + quota(io.file("in" + std::to_string(i)));
  }
  feed += ")";
  const std::string command = "cd " + quota(folder) + " && " + feed + " | " +
                              riga_di_comando({"lsp"}) + " >" + quota(io.file("out")) +
                              " 2>" + quota(io.file("err"));
  const int raw = std::system(command.c_str());
  session_result r;
  if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
  r.err = read_bytes(io.file("err"));
  message_reader reader;
  const std::string out = read_bytes(io.file("out"));
  reader.feed(out);
  std::string body;
  size_t taken = 0;
  for (;;) {
    const message_reader::result k = reader.next(body);
    if (k == message_reader::result::none) break;
    if (k == message_reader::result::malformed) {
      r.framed = false;
      break;
    }
    taken += frame(body).size();
    r.messages.push_back(json::parse(body));
  }
  r.framed = r.framed && taken == out.size();
  return r;
}

const std::string start =
    message({{"id", 1},
             {"method", "initialize"},
             {"params", {{"processId", nullptr}, {"capabilities", json::object()}}}}) +
    message({{"method", "initialized"}, {"params", json::object()}});
const std::string stop =
    message({{"id", 99}, {"method", "shutdown"}}) + message({{"method", "exit"}});

TEST(ToolLsp, FramingErrorsAndAnOrderlyEnd) {
  temp_folder d;
  const session_result r =
      run_session(d.path(), {start + "Content-Length: 9\r\n\r\n{not json" +
                             message({{"id", 2}, {"method", "workspace/nothing"}}) +
                             "X-Other: 1\r\n\r\n" + stop});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.framed);
  ASSERT_EQ(r.messages.size(), 5u);
  EXPECT_EQ(r.messages[0]["result"]["serverInfo"]["name"], "scenario");
  EXPECT_EQ(r.messages[1]["error"]["code"], -32700);
  EXPECT_EQ(r.messages[2]["error"]["code"], -32601);
  EXPECT_EQ(r.messages[2]["id"], 2);
  EXPECT_EQ(r.messages[3]["error"]["code"], -32700);
  EXPECT_EQ(r.messages[4]["id"], 99);
  EXPECT_TRUE(r.messages[4]["result"].is_null());

  // The input ends without shutdown and exit: status 1.
  EXPECT_EQ(run_session(d.path(), {start}).status, 1);
}

// A row copied below itself.
std::string copy_row(std::string text, const std::string& keyword) {
  const size_t row = text.find("\n" + keyword);
  const size_t end = text.find('\n', row + 1);
  if (row == std::string::npos || end == std::string::npos) return "";
  return text.insert(end + 1, text.substr(row + 1, end - row));
}
// The first `from` after `after` replaced by `to`.
std::string replace_after(std::string text, const std::string& after,
                          const std::string& from, const std::string& to) {
  const size_t at = text.find(from, text.find(after));
  if (text.find(after) == std::string::npos || at == std::string::npos) return "";
  return text.replace(at, from.size(), to);
}

// The built-in pair edited in the editor, unsaved, with the other document
// changed on disk: the findings published for both documents are those
// `check` reports for the same texts saved, at the same places (check folds
// warnings of a kind past the fifth; the editor shows each).
TEST(ToolLsp, FindingsEqualCheckInBothDocuments) {
  using edit = std::string (*)(const std::string&);
  const edit same = [](const std::string& t) { return t; };
  const struct {
    const char* what;
    edit line, train;
    bool line_open;  // else the train source is the one open
  } cases[] = {
      {"a signal row copied in the train source", same,
       [](const std::string& t) { return copy_row(t, "segnale"); }, false},
      {"a letter in a gradient, boards on a taken cell, a curve behind the last",
       [](const std::string& t) {
         std::string e = replace_after(t, "[pendenze]", "600", "6x0");
         e = replace_after(e, "indicatori_vmax", "7300", "1000");
         return replace_after(e, "[curve]", "2150", "1300");
       },
       same, true},
      {"errors in both documents, the train source open",
       [](const std::string& t) {
         return replace_after(t, "[cartelli]", "7300", "1000");
       },
       [](const std::string& t) { return copy_row(t, "segnale"); }, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    temp_folder d;
    ASSERT_EQ(esegui(d.path(), {"new", "D"}).stato, 0);
    const std::string line = d.file("D/Vardelia_linea.txt");
    const std::string train = d.file("D/Vardelia_Corvessa-.txt");
    const std::string line_text = k.line(cp1252_a_utf8(read_bytes(line)));
    const std::string train_text = k.train(cp1252_a_utf8(read_bytes(train)));
    ASSERT_FALSE(line_text.empty() || train_text.empty());
    // The other document saved; the open one only in the editor.
    const std::string& open_path = k.line_open ? line : train;
    write_bytes(k.line_open ? train : line,
                utf8_a_cp1252(k.line_open ? train_text : line_text).testo);

    json open;
    open["textDocument"] = {{"uri", uri_of_path(open_path)},
                            {"languageId", "scenario"},
                            {"version", 1},
                            {"text", k.line_open ? line_text : train_text}};
    const session_result r = run_session(
        d.path(),
        {start + message({{"method", "textDocument/didOpen"}, {"params", open}}), stop});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.framed);
    // file, line, column, name
    using place = std::tuple<std::string, int, int, std::string>;
    std::set<place> editor_errors, editor_warnings;
    int published = 0;
    for (const json& m : r.messages) {
      if (m.value("method", "") != "textDocument/publishDiagnostics") continue;
      ++published;
      const std::string file = path_of_uri(m["params"]["uri"].get<std::string>());
      for (const json& x : m["params"]["diagnostics"]) {
        const place p{file, x["range"]["start"]["line"].get<int>() + 1,
                      x["range"]["start"]["character"].get<int>() + 1, x["code"]};
        (x["severity"] == 1 ? editor_errors : editor_warnings).insert(p);
      }
    }
    EXPECT_EQ(published, 2);
    ASSERT_FALSE(editor_errors.empty());

    write_bytes(open_path, utf8_a_cp1252(k.line_open ? line_text : train_text).testo);
    const esito_tool check =
        esegui(d.path(), {"check", line, train, "--format", "json", "--error-limit", "0",
                          "--warning-limit", "0"});
    ASSERT_EQ(check.stato, 1) << check.err;
    std::set<place> check_errors, check_warnings;
    std::set<std::string> files_with_errors;
    const json checked = json::parse(check.out);
    for (const json& x : checked["diagnostics"]) {
      if (!x.contains("location")) continue;
      const json& l = x["location"];
      const place p{l["file"], l["line"], l["column"], x["name"]};
      (x["severity"] == "error" ? check_errors : check_warnings).insert(p);
      if (x["severity"] == "error") files_with_errors.insert(l["file"]);
    }
    EXPECT_EQ(editor_errors, check_errors);
    for (const place& p : check_warnings) EXPECT_EQ(editor_warnings.count(p), 1u);
    if (std::string(k.what).find("both") != std::string::npos) {
      EXPECT_EQ(files_with_errors.size(), 2u);
    }
  }
}

}  // namespace
