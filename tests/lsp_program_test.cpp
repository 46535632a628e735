// Whole-program tests of `scenario lsp`: the tool started as an editor
// starts it, spoken to over a pipe.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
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
// A session still running after a minute is stopped (status 124).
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
  const std::string command = "cd " + quota(folder) + " && " + feed + " | timeout 60 " +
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

// The editor opening `path` with `text`.
std::string did_open(const std::string& path, const std::string& text) {
  return message({{"method", "textDocument/didOpen"},
                  {"params",
                   {{"textDocument",
                     {{"uri", uri_of_path(path)},
                      {"languageId", "scenario"},
                      {"version", 1},
                      {"text", text}}}}}});
}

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

// Params nested far deeper than any message: an error answer, not a stack
// overflow, and the server goes on.
TEST(ToolLsp, DeepJsonIsRefusedBeforeParsing) {
  temp_folder d;
  const auto deep = [](size_t n, const std::string& open, const std::string& close) {
    std::string s;
    s.reserve(n * (open.size() + close.size()));
    for (size_t i = 0; i < n; ++i) s += open;
    for (size_t i = 0; i < n; ++i) s += close;
    return s;
  };
  const std::string objects = deep(70000, "{\"a\":", "}");
  const std::string arrays = deep(1000000, "[", "]");
  std::string messages = start;
  int id = 2;
  for (const std::string* params : {&objects, &arrays}) {
    messages += frame(R"({"jsonrpc":"2.0","id":)" + std::to_string(id++) +
                      R"(,"method":"textDocument/hover","params":)" + *params + "}");
  }
  const session_result r = run_session(d.path(), {messages + stop});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.messages.size(), 4u);
  for (size_t i : {1, 2}) {
    EXPECT_EQ(r.messages[i]["error"]["code"], -32700) << r.messages[i];
    EXPECT_NE(r.messages[i]["error"]["message"].get<std::string>().find("nests deeper"),
              std::string::npos);
  }
  EXPECT_EQ(r.messages[3]["id"], 99);
}

// The documents on disk are pipes that a program holds open and never
// writes into: the server reads neither (the open one's text is the
// editor's, its line ends are not looked up in the pipe; the other is no
// regular file, so no partner), and shutdown is answered.
TEST(ToolLsp, APipeWithASilentWriterNeverHoldsShutdown) {
  temp_folder d;
  const std::string line = d.file("P_linea.txt"), train = d.file("P_T-.txt");
  for (const std::string& p : {line, train}) ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
  const std::string writer = "(exec 3<>" + quota(line) + " 4<>" + quota(train) +
                             "; exec sleep 120) >/dev/null 2>&1 & echo $!";
  FILE* started = ::popen(writer.c_str(), "r");
  ASSERT_NE(started, nullptr);
  int pid = 0;
  const bool read_pid = std::fscanf(started, "%d", &pid) == 1;
  ::pclose(started);
  ASSERT_TRUE(read_pid && pid > 0);

  const session_result r = run_session(
      d.path(), {start + did_open(line, "[generale]\nlunghezza, 1000\n"), stop});
  ::kill(pid, SIGTERM);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages.back()["id"], 99);
  // The open document is built from the editor's text.
  bool published = false;
  for (const json& m : r.messages) {
    published =
        published || (m.value("method", "") == "textDocument/publishDiagnostics" &&
                      m["params"]["uri"] == uri_of_path(line));
  }
  EXPECT_TRUE(published);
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

// Findings by place: file, line, column (1-based), name.
using place = std::tuple<std::string, int, int, std::string>;
struct places {
  std::set<place> errors, warnings;
  int status = -1;  // check's exit status
};

// The findings of the last publication for each document.
places published_places(const std::vector<json>& messages, int* documents = nullptr) {
  std::map<std::string, json> last;
  for (const json& m : messages) {
    if (m.value("method", "") == "textDocument/publishDiagnostics")
      last[path_of_uri(m["params"]["uri"].get<std::string>())] =
          m["params"]["diagnostics"];
  }
  if (documents != nullptr) *documents = static_cast<int>(last.size());
  places found;
  for (const auto& [file, diagnostics] : last) {
    for (const json& x : diagnostics) {
      const place p{file, x["range"]["start"]["line"].get<int>() + 1,
                    x["range"]["start"]["character"].get<int>() + 1, x["code"]};
      (x["severity"] == 1 ? found.errors : found.warnings).insert(p);
    }
  }
  return found;
}

// What `check` reports for the two documents as saved, every finding shown.
places checked_places(const std::string& folder, const std::string& line,
                      const std::string& train) {
  const esito_tool check = esegui(folder, {"check", line, train, "--format", "json",
                                           "--error-limit", "0", "--warning-limit", "0"});
  places found;
  found.status = check.stato;
  const json checked = json::parse(check.out, nullptr, false);
  if (checked.is_discarded()) {
    ADD_FAILURE() << "check: " << check.err;
    return found;
  }
  for (const json& x : checked["diagnostics"]) {
    if (!x.contains("location")) continue;
    const json& l = x["location"];
    const place p{l["file"], l["line"], l["column"], x["name"]};
    (x["severity"] == "error" ? found.errors : found.warnings).insert(p);
  }
  return found;
}

// The editor shows every error check reports and no other, and each of
// check's warnings (check folds warnings of a kind past the fifth; the
// editor shows each).
void expect_same_findings(const places& editor, const places& check) {
  EXPECT_EQ(editor.errors, check.errors);
  for (const place& p : check.warnings) {
    EXPECT_EQ(editor.warnings.count(p), 1u)
        << std::get<0>(p) << ":" << std::get<1>(p) << ":" << std::get<2>(p) << " "
        << std::get<3>(p);
  }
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

    const session_result r = run_session(
        d.path(),
        {start + did_open(open_path, k.line_open ? line_text : train_text), stop});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.framed);
    int published = 0;
    const places editor = published_places(r.messages, &published);
    EXPECT_EQ(published, 2);
    ASSERT_FALSE(editor.errors.empty());

    write_bytes(open_path, utf8_a_cp1252(k.line_open ? line_text : train_text).testo);
    const places check = checked_places(d.path(), line, train);
    ASSERT_EQ(check.status, 1);
    expect_same_findings(editor, check);
    std::set<std::string> files_with_errors;
    for (const place& p : check.errors) files_with_errors.insert(std::get<0>(p));
    if (std::string(k.what).find("both") != std::string::npos) {
      EXPECT_EQ(files_with_errors.size(), 2u);
    }
  }
}

// A document as lines and the editor's changes that made it: each edit an
// author makes, sent as the editor sends it (one incremental change).
struct typed_document {
  std::vector<std::string> lines;  // UTF-8, without line ends
  std::string end;                 // the line end the editor sends
  std::vector<json> changes;

  static uint32_t units(const std::string& s) {  // UTF-16 units (all in the BMP here)
    uint32_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  }
  void change(uint32_t l0, uint32_t c0, uint32_t l1, uint32_t c1,
              const std::string& text) {
    changes.push_back({{"range",
                        {{"start", {{"line", l0}, {"character", c0}}},
                         {"end", {{"line", l1}, {"character", c1}}}}},
                       {"text", text}});
  }
  void replace_line(size_t i, const std::string& text) {
    const uint32_t l = static_cast<uint32_t>(i);
    change(l, 0, l, units(lines[i]), text);
    lines[i] = text;
  }
  void insert_line(size_t i, const std::string& text) {
    const uint32_t l = static_cast<uint32_t>(i);
    change(l, 0, l, 0, text + end);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), text);
  }
  void erase_line(size_t i) {
    if (i + 1 >= lines.size()) return;  // the empty line after the last line end
    const uint32_t l = static_cast<uint32_t>(i);
    change(l, 0, l + 1, 0, "");
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::string text(const std::string& line_end) const {
    std::string t;
    for (size_t i = 0; i < lines.size(); ++i) t += (i ? line_end : "") + lines[i];
    return t;
  }
};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    out.push_back(text.substr(at, end - at));
  out.push_back(text.substr(at));
  return out;
}

// One edit an author might make, or get wrong: a row copied or deleted, a
// digit changed, two lines swapped, a keyword in capitals, blanks at the end,
// a semicolon for a comma, a character typed anywhere.
void type_an_edit(typed_document& d, std::mt19937& rng) {
  const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  const size_t i = pick(d.lines.size());
  std::string l = d.lines[i];
  switch (pick(8)) {
    case 0:
      d.insert_line(i, l);
      break;
    case 1:
      d.erase_line(i);
      break;
    case 2: {
      std::vector<size_t> digits;
      for (size_t k = 0; k < l.size(); ++k)
        if (l[k] >= '0' && l[k] <= '9') digits.push_back(k);
      if (digits.empty()) break;
      l[digits[pick(digits.size())]] = static_cast<char>('0' + pick(10));
      d.replace_line(i, l);
      break;
    }
    case 3: {
      const size_t j = pick(d.lines.size());
      const std::string other = d.lines[j];
      d.replace_line(j, l);
      d.replace_line(i, other);
      break;
    }
    case 4:
      for (char& c : l) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      d.replace_line(i, l);
      break;
    case 5:
      d.replace_line(i, l + "  ");
      break;
    case 6:
      if (l.find(',') == std::string::npos) break;
      d.replace_line(i, l.replace(l.find(','), 1, ";"));
      break;
    default: {
      const char* typed[] = {"x", "-", ".", "9", " ", "\xc3\xa0"};
      size_t at = pick(l.size() + 1);
      while (at > 0 && at < l.size() && (l[at] & 0xC0) == 0x80)
        --at;  // not inside a letter
      d.replace_line(i, l.insert(at, typed[pick(6)]));
    }
  }
}

// Scenarios new makes (built-in and blank, names with accents and blanks),
// edited as an author types, some documents open in the editor with unsaved
// changes sent one at a time, the others changed on disk, line ends CR LF or
// LF on disk and LF or the file's own from the editor: every time, the
// findings the editor receives are check's for the texts as they would be
// saved. The seed is fixed, so a failure comes back the same.
TEST(ToolLsp, TypedEditsGetCheckFindings) {
  std::mt19937 rng(20261212);
  const auto chance = [&](int percent) {
    return static_cast<int>(rng() % 100) < percent;
  };
  const std::vector<std::string> line_names = {"Vardelia", "Citt\xc3\xa0", "San Marco"};
  int with_errors = 0;
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    temp_folder d;
    std::vector<std::string> args = {"new", "D", "--line", line_names[rng() % 3]};
    if (chance(40)) args.push_back("--blank");
    ASSERT_EQ(esegui(d.path(), args).stato, 0);
    std::string line, train;
    for (const auto& e : std::filesystem::directory_iterator(d.file("D"))) {
      const std::string name = e.path().filename().string();
      if (name.ends_with("_linea.txt")) line = e.path().string();
      if (name.ends_with("-.txt")) train = e.path().string();
    }
    ASSERT_FALSE(line.empty() || train.empty());

    std::string messages = start;
    std::map<std::string, std::string> on_disk, saved;  // UTF-8, with line ends
    const bool both_open = chance(50);
    const bool line_open = both_open || chance(50);
    const bool train_open = both_open || !line_open;
    for (const auto& [path, open] :
         {std::pair{line, line_open}, std::pair{train, train_open}}) {
      const std::string file_end = chance(25) ? "\n" : "\r\n";
      typed_document doc{split_lines(cp1252_a_utf8(read_bytes(path))), "", {}};
      doc.end = open && chance(50) ? "\n" : file_end;
      const std::string before = doc.text(doc.end);  // as the editor opens it
      const std::string as_saved_before = doc.text(file_end);
      const int edits = static_cast<int>(rng() % 6) + (path == train ? 1 : 0);
      for (int k = 0; k < edits; ++k) type_an_edit(doc, rng);
      saved[path] = doc.text(file_end);
      // An open document is on disk as it was, its edits only in the editor.
      on_disk[path] = open ? as_saved_before : saved[path];
      if (open) {
        messages += did_open(path, before);
        int version = 1;
        for (const json& c : doc.changes) {
          messages += message(
              {{"method", "textDocument/didChange"},
               {"params",
                {{"textDocument", {{"uri", uri_of_path(path)}, {"version", ++version}}},
                 {"contentChanges", json::array({c})}}}});
        }
      }
    }
    for (const auto& [path, text] : on_disk) write_bytes(path, utf8_a_cp1252(text).testo);

    const session_result r = run_session(d.path(), {messages, stop});
    EXPECT_EQ(r.status, 0) << r.err;
    const places editor = published_places(r.messages);

    for (const auto& [path, text] : saved) write_bytes(path, utf8_a_cp1252(text).testo);
    const places check = checked_places(d.path(), line, train);
    EXPECT_EQ(check.status, check.errors.empty() ? 0 : 1);
    expect_same_findings(editor, check);
    with_errors += !check.errors.empty();
  }
  // The edits are no mere blanks: most rounds end with errors.
  EXPECT_GE(with_errors, 8);
}

}  // namespace
