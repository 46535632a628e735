#include "tool/editor/language_server.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/editor_client.h"
#include "support/temp_folder.h"
#include "tool/editor/lsp_framing.h"

using nlohmann::json;

namespace {

std::string lines(const std::vector<std::string>& rows, const char* end = "\r\n") {
  std::string t;
  for (const std::string& r : rows) t += r + end;
  return t;
}

const std::string line_source =
    lines({"[generale]", "lunghezza percorso, 10000", "[curve]", "[fine]"});
const std::string signal_row = "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0";
// A train source (UTF-8, as the editor holds it) whose signal row was
// copied, with a station named "Città".
const std::string copied_signal = lines(
    {"[generale]", "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Città", signal_row,
     signal_row, "stazione,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B", "[fine]"});

using client = editor_client;

// The findings named `code` among `diagnostics`.
std::vector<json> named(const json& diagnostics, const std::string& code) {
  std::vector<json> found;
  for (const json& d : diagnostics) {
    if (d.value("code", "") == code) found.push_back(d);
  }
  return found;
}

json range(uint32_t l0, uint32_t c0, uint32_t l1, uint32_t c1) {
  return {{"start", {{"line", l0}, {"character", c0}}},
          {"end", {{"line", l1}, {"character", c1}}}};
}

TEST(LanguageServer, ProtocolErrors) {
  client c;
  // Before initialize, a request is refused; a notification passed over.
  EXPECT_EQ(c.ask("shutdown")["error"]["code"], -32002);
  c.tell("textDocument/didOpen", {{"textDocument", {{"uri", "file:///x"}}}});
  c.start();
  const struct {
    std::string body;
    int code;
  } cases[] = {
      {"{not json", -32700},
      {"[1,2]", -32600},
      {R"({"jsonrpc":"2.0","id":7})", -32600},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})", -32600},
      {R"({"jsonrpc":"2.0","id":8,"method":"textDocument/noSuchThing"})", -32601},
      {R"({"jsonrpc":"2.0","id":9,"method":"initialize","params":{}})", -32600},
  };
  for (const auto& k : cases) {
    const std::vector<json> out = c.send(k.body);
    ASSERT_EQ(out.size(), 1u) << k.body;
    EXPECT_EQ(out[0]["error"]["code"], k.code) << k.body;
    EXPECT_EQ(out[0]["jsonrpc"], "2.0");
  }
  // The id comes back as it was sent; an unknown notification or a response
  // gets no answer; a change to a document never opened is passed over.
  EXPECT_EQ(c.send(R"({"jsonrpc":"2.0","id":"x1","method":"nope"})")[0]["id"], "x1");
  c.tell("$/setTrace", {{"value", "off"}});
  EXPECT_TRUE(c.send(R"({"jsonrpc":"2.0","id":3,"result":null})").empty());
  c.tell("textDocument/didChange", {{"textDocument", {{"uri", "file:///never"}}},
                                    {"contentChanges", {{{"text", "x"}}}}});
  EXPECT_FALSE(c.server.pending());
  // Params of the wrong shape in a notification: passed over, no crash.
  c.tell("textDocument/didOpen", {{"textDocument", 5}});
}

TEST(LanguageServer, ShutdownThenExit) {
  for (bool shut : {true, false}) {
    client c;
    c.start();
    if (shut) {
      const json a = c.ask("shutdown");
      EXPECT_TRUE(a.contains("result") && a["result"].is_null());
      EXPECT_EQ(c.ask("textDocument/hover")["error"]["code"], -32600);
    }
    EXPECT_FALSE(c.server.exited());
    c.tell("exit");
    EXPECT_TRUE(c.server.exited());
    EXPECT_EQ(c.server.exit_status(), shut ? 0 : 1);
  }
}

TEST(LanguageServer, PositionEncodingAsTheClientOffers) {
  const struct {
    json capabilities;
    const char* chosen;
  } cases[] = {
      {json::object(), "utf-16"},
      {{{"general", {{"positionEncodings", {"utf-16"}}}}}, "utf-16"},
      {{{"general", {{"positionEncodings", {"utf-32", "utf-8"}}}}}, "utf-8"},
      {{{"general", {{"positionEncodings", "utf-8"}}}}, "utf-16"},
  };
  for (const auto& k : cases) {
    client c;
    const json a = c.ask("initialize", {{"capabilities", k.capabilities}});
    EXPECT_EQ(a["result"]["capabilities"]["positionEncoding"], k.chosen);
    EXPECT_EQ(a["result"]["capabilities"]["textDocumentSync"]["change"], 2);
  }
}

// The copied signal row: an error at the copy, with the row that first took
// the cell in relatedInformation, in the train source; the line source of
// the pair, not open, gets its findings too. An unsaved edit that removes
// the copy clears the error.
TEST(LanguageServer, FindingsOfThePairAsTheAuthorTypes) {
  temp_folder dir;
  write_bytes(dir.file("L_linea.txt"), line_source);
  const std::string train = dir.file("L_T-.txt");
  write_bytes(train, "");  // on disk empty: the editor's text is what counts
  client c;
  c.start();
  c.open(train, copied_signal);
  EXPECT_TRUE(c.server.pending());
  std::map<std::string, json> out = c.settle();
  ASSERT_EQ(out.size(), 2u);
  ASSERT_TRUE(out.count(uri_of_path(dir.file("L_linea.txt"))));
  const json& found = out[uri_of_path(train)];
  const std::vector<json> taken = named(found, "signal-cell-taken");
  ASSERT_EQ(taken.size(), 1u) << found.dump(1);
  const json& e = taken[0];
  EXPECT_EQ(e["severity"], 1);
  EXPECT_EQ(e["source"], "scenario");
  EXPECT_EQ(e["range"]["start"]["line"], 3);
  ASSERT_TRUE(e.contains("relatedInformation")) << e.dump(1);
  EXPECT_EQ(e["relatedInformation"][0]["location"]["uri"], uri_of_path(train));
  EXPECT_EQ(e["relatedInformation"][0]["location"]["range"]["start"]["line"], 2);
  EXPECT_FALSE(c.server.pending());

  // Delete the copy (line 3) without saving.
  c.tell("textDocument/didChange",
         {{"textDocument", {{"uri", uri_of_path(train)}, {"version", 2}}},
          {"contentChanges", {{{"range", range(3, 0, 4, 0)}, {"text", ""}}}}});
  out = c.settle();
  EXPECT_TRUE(named(out[uri_of_path(train)], "signal-cell-taken").empty())
      << out[uri_of_path(train)].dump(1);

  // Closing clears its findings.
  c.tell("textDocument/didClose", {{"textDocument", {{"uri", uri_of_path(train)}}}});
  out = c.settle();
  EXPECT_EQ(out[uri_of_path(train)], json::array());
}

// An editor that sends LF lines (as Neovim does whatever it saves): the
// document is built with the line ends of its file, and with CR LF while the
// file has none yet. An editor that sends CR LF is taken at its word.
TEST(LanguageServer, LineEndsAsTheFileWillBeSaved) {
  const struct {
    const char* what;
    const char* on_disk;  // nullptr: no file
    const char* sent;
    bool line_end_warnings;
  } cases[] = {
      {"a CR LF file", "[generale]\r\n", "\n", false},
      {"an LF file", "[generale]\n", "\n", true},
      {"no file yet", nullptr, "\n", false},
      {"an empty file", "", "\n", false},
      {"CR LF sent for an LF file", "[generale]\n", "\r\n", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    temp_folder dir;
    write_bytes(dir.file("L_linea.txt"), line_source);
    const std::string train = dir.file("L_T-.txt");
    if (k.on_disk != nullptr) write_bytes(train, k.on_disk);
    client c;
    c.start();
    c.open(train, lines({"[generale]", signal_row, "[fine]"}, k.sent));
    std::map<std::string, json> out = c.settle();
    EXPECT_EQ(named(out[uri_of_path(train)], "line-end").empty(), !k.line_end_warnings)
        << out[uri_of_path(train)].dump(1);
  }
}

// A character with no Windows-1252 form is a finding at its place, counted
// in the client's units: "Città 𝄞Λ", the Λ after a two-unit character.
TEST(LanguageServer, UnencodableCharacterAtItsPlaceInBothEncodings) {
  temp_folder dir;
  write_bytes(dir.file("L_linea.txt"), line_source);
  const std::string station = "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,";
  const std::string text = lines({"[generale]", station + "Città 𝄞Λ", "[fine]"}, "\n");
  const struct {
    json capabilities;
    uint32_t at;             // where the 𝄞 starts
    uint32_t width, lambda;  // its width and the Λ's
  } cases[] = {
      {json::object(), static_cast<uint32_t>(station.size() + 6), 2, 1},
      {{{"general", {{"positionEncodings", {"utf-8"}}}}},
       static_cast<uint32_t>(station.size() + 7),
       4,
       2},
  };
  for (const auto& k : cases) {
    client c;
    c.start(k.capabilities);
    c.open(dir.file("L_T-.txt"), text);
    const json found = c.settle()[uri_of_path(dir.file("L_T-.txt"))];
    const std::vector<json> bad = named(found, "no-windows-1252-form");
    ASSERT_EQ(bad.size(), 2u) << found.dump(1);
    EXPECT_EQ(bad[0]["range"], range(1, k.at, 1, k.at + k.width));
    EXPECT_EQ(bad[1]["range"], range(1, k.at + k.width, 1, k.at + k.width + k.lambda));
    EXPECT_NE(bad[1]["message"].get<std::string>().find("U+039B"), std::string::npos);
  }
}

// A line source open with two train sources beside it is built with each;
// a train source with no line source is told so.
TEST(LanguageServer, PairsInTheFolder) {
  temp_folder dir;
  write_bytes(dir.file("L_A-.txt"), "[generale]\r\n[fine]\r\n");
  write_bytes(dir.file("L_B-.txt"), "[generale]\r\n[fine]\r\n");
  client c;
  c.start();
  c.open(dir.file("L_linea.txt"), line_source);
  std::map<std::string, json> out = c.settle();
  EXPECT_EQ(out.size(), 3u);
  EXPECT_TRUE(out.count(uri_of_path(dir.file("L_A-.txt"))));
  EXPECT_TRUE(out.count(uri_of_path(dir.file("L_B-.txt"))));

  c.open(dir.file("M_T-.txt"), "[generale]\n");
  out = c.settle();
  ASSERT_EQ(out.size(), 1u);
  const json& alone = out[uri_of_path(dir.file("M_T-.txt"))];
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_NE(alone[0]["message"].get<std::string>().find("no line source"),
            std::string::npos);
}

// A partner that is not open is built from its file: when the editor says
// the file changed or went, the open documents of its folder are built
// again, and the findings the file had are published anew (none once it is
// gone). The server asks for the watching only of an editor that offers it.
TEST(LanguageServer, PartnerChangedOnDisk) {
  temp_folder dir;
  const std::string line = dir.file("L_linea.txt");
  const std::string line_uri = uri_of_path(line);
  const std::string train_uri = uri_of_path(dir.file("L_T-.txt"));
  const std::string broken = lines({"[generale]", "lunghezza percorso, 10000", "[curve]",
                                    "curva, 12000, 500, 300", "[fine]"});
  write_bytes(line, broken);

  for (const bool offered : {false, true}) {
    client c;
    const json capabilities =
        offered
            ? json::parse(
                  R"({"workspace":{"didChangeWatchedFiles":{"dynamicRegistration":true}}})")
            : json::object();
    c.ask("initialize", {{"processId", nullptr}, {"capabilities", capabilities}});
    const std::vector<json> asked =
        c.send(R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
    ASSERT_EQ(asked.size(), offered ? 1u : 0u);
    if (offered) {
      EXPECT_EQ(asked[0]["method"], "client/registerCapability");
      EXPECT_EQ(asked[0]["params"]["registrations"][0]["method"],
                "workspace/didChangeWatchedFiles");
      // The editor's answer is taken without a word.
      EXPECT_TRUE(
          c.send(json{{"jsonrpc", "2.0"}, {"id", asked[0]["id"]}, {"result", nullptr}}
                     .dump())
              .empty());
    }
  }

  client c;
  c.start();
  c.open(dir.file("L_T-.txt"), copied_signal);
  std::map<std::string, json> out = c.settle();
  EXPECT_EQ(named(out[line_uri], "curve-without-radius").size(), 1u);

  const auto changed = [&](int type) {
    c.tell("workspace/didChangeWatchedFiles",
           {{"changes", {{{"uri", line_uri}, {"type", type}}}}});
    return c.settle();
  };
  write_bytes(line, line_source);
  out = changed(2);
  ASSERT_TRUE(out.count(line_uri));
  EXPECT_TRUE(named(out[line_uri], "curve-without-radius").empty());
  EXPECT_FALSE(named(out[train_uri], "signal-cell-taken").empty())
      << out[train_uri].dump(1);

  std::filesystem::remove(utf8_path(line));
  out = changed(3);
  ASSERT_TRUE(out.count(line_uri));
  EXPECT_TRUE(out[line_uri].empty()) << out[line_uri].dump(1);
  ASSERT_EQ(out[train_uri].size(), 1u);
  EXPECT_NE(out[train_uri][0]["message"].get<std::string>().find("no line source"),
            std::string::npos);
}

// A line source with no train source beside it is checked alone: its own
// findings at their rows, none from the empty train source it is built
// with; once a train source is opened beside it, the two are built together.
TEST(LanguageServer, LineSourceAlone) {
  temp_folder dir;
  const std::string uri = uri_of_path(dir.file("Q_linea.txt"));
  client c;
  c.start();
  c.open(dir.file("Q_linea.txt"), lines({"[generale]", "lunghezza percorso, 10000",
                                         "[curve]", "curva, 12000, 500, 300", "[fine]"}));
  std::map<std::string, json> out = c.settle();
  ASSERT_EQ(out.size(), 1u);
  const std::vector<json> error = named(out[uri], "curve-without-radius");
  ASSERT_EQ(error.size(), 1u) << out[uri].dump(1);
  EXPECT_EQ(error[0]["range"]["start"]["line"], 3);
  for (const json& d : out[uri]) {
    EXPECT_NE(d["code"], "empty-train-source");
    for (const json& r : d.value("relatedInformation", json::array()))
      EXPECT_EQ(r["location"]["uri"], uri);
  }

  c.open(dir.file("Q_T-.txt"), "");
  out = c.settle();
  EXPECT_EQ(named(out[uri], "curve-without-radius").size(), 1u);
  EXPECT_EQ(named(out[uri_of_path(dir.file("Q_T-.txt"))], "empty-train-source").size(),
            1u);
}

// Hover: a row's kind and fields with their values, a field's range and
// meaning, a finding's explanation; the outline; a document never opened is
// an error.
TEST(LanguageServer, HoverAndOutline) {
  temp_folder dir;
  write_bytes(dir.file("L_linea.txt"), line_source);
  const std::string uri = uri_of_path(dir.file("L_T-.txt"));
  client c;
  c.start();
  c.open(dir.file("L_T-.txt"), copied_signal);
  c.settle();
  const auto hover = [&](uint32_t line, uint32_t character) {
    const json a = c.ask("textDocument/hover",
                         {{"textDocument", {{"uri", uri}}},
                          {"position", {{"line", line}, {"character", character}}}});
    return a["result"].is_null() ? std::string()
                                 : a["result"]["contents"]["value"].get<std::string>();
  };
  const std::string row = hover(2, 2);
  EXPECT_NE(row.find("**segnale**"), std::string::npos) << row;
  EXPECT_NE(row.find("` = 1500 m"), std::string::npos) << row;
  const std::string field = hover(2, 10);
  EXPECT_NE(field.find("field 1 of `segnale`"), std::string::npos) << field;
  EXPECT_NE(field.find(" m\n"), std::string::npos) << field;
  // The copy's position field holds the error.
  const std::string finding = hover(3, 10);
  EXPECT_NE(finding.find("**signal-cell-taken**"), std::string::npos) << finding;
  EXPECT_EQ(hover(2, 10).find("signal-cell-taken"), std::string::npos);
  // The outline: blocks, stations by name, signals by position (this line
  // gives no kilometre posts).
  const json outline =
      c.ask("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}})["result"];
  ASSERT_EQ(outline.size(), 2u) << outline;
  EXPECT_EQ(outline[0]["name"], "[generale]");
  EXPECT_EQ(outline[0]["range"]["end"]["line"], 4);
  std::vector<std::string> names;
  for (const json& s : outline[0]["children"]) names.push_back(s["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Città", "segnale at 1500 m",
                                             "segnale at 1500 m", "B"}));
  EXPECT_EQ(outline[1]["name"], "[fine]");
  // "[generale]" is no row.
  EXPECT_EQ(hover(0, 3), "");
  EXPECT_EQ(hover(40, 0), "");

  const json a =
      c.ask("textDocument/hover", {{"textDocument", {{"uri", "file:///never"}}},
                                   {"position", {{"line", 0}, {"character", 0}}}});
  EXPECT_EQ(a["error"]["code"], -32602);
  EXPECT_EQ(
      c.ask("textDocument/hover", {{"textDocument", {{"uri", uri}}}})["error"]["code"],
      -32602);
}

// Completion: at a line start the keywords of the block the line is in,
// each a snippet of its fields; after '[' the block names; inside a row
// the field at the cursor. Definition: from the copy to the row that first took the cell.
TEST(LanguageServer, CompletionAndDefinition) {
  temp_folder dir;
  write_bytes(dir.file("L_linea.txt"), line_source);
  const std::string uri = uri_of_path(dir.file("L_T-.txt"));
  client c;
  c.start();
  c.open(dir.file("L_T-.txt"),
         lines({"[generale]", "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,A",
                "[segnali]", signal_row, signal_row, "", "[", "[fine]"}));
  c.settle();
  const auto at = [&](uint32_t line, uint32_t character) {
    return json{{"textDocument", {{"uri", uri}}},
                {"position", {{"line", line}, {"character", character}}}};
  };
  const auto labels = [&](uint32_t line, uint32_t character) {
    std::vector<std::string> out;
    const json answer = c.ask("textDocument/completion", at(line, character));
    for (const json& i : answer["result"]) out.push_back(i["label"]);
    return out;
  };
  EXPECT_EQ(labels(5, 0), std::vector<std::string>{"segnale"});
  const json item = c.ask("textDocument/completion", at(5, 0))["result"][0];
  EXPECT_EQ(item["insertTextFormat"], 2);
  EXPECT_EQ(item["insertText"].get<std::string>().rfind("segnale, ${1:", 0), 0u) << item;
  const std::vector<std::string> header = labels(1, 0);
  EXPECT_NE(std::find(header.begin(), header.end(), "numero vetture"), header.end());
  EXPECT_EQ(std::find(header.begin(), header.end(), "segnale"), header.end());
  const std::vector<std::string> blocks = labels(6, 1);
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), "[segnali]"), blocks.end());
  EXPECT_EQ(std::find(blocks.begin(), blocks.end(), "[curve]"), blocks.end())
      << "a block of the line source";
  EXPECT_EQ(labels(3, 12).front(), "posizione") << "inside a row: the field there";

  const json to = c.ask("textDocument/definition", at(4, 10))["result"];
  EXPECT_EQ(to["uri"], uri);
  EXPECT_EQ(to["range"]["start"]["line"], 3);
  EXPECT_TRUE(c.ask("textDocument/definition", at(1, 3))["result"].is_null());
  EXPECT_EQ(c.ask("textDocument/completion",
                  {{"textDocument", {{"uri", "file:///never"}}},
                   {"position", {{"line", 0}, {"character", 0}}}})["error"]["code"],
            -32602);
}

// Quick fixes with a sure fix: a keyword's case, the blanks a name's end
// loses. Applied as the editor applies them, the findings go.
TEST(LanguageServer, QuickFixesApplied) {
  temp_folder dir;
  write_bytes(dir.file("L_T-.txt"),
              lines({"[generale]", "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,A",
                     "stazione,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B", "[fine]"}));
  const std::string path = dir.file("L_linea.txt");
  const std::string uri = uri_of_path(path);
  editor_text text(
      lines({"[generale]", "lunghezza percorso, 10000",
             "Progressiva chilometrica uno, 31100, 3050, 0", "[curve]", "[indicazioni]",
             "cartello_indicatore, 7950, Città 8 \t ", "[fine]"}));
  client c;
  c.start();
  c.open(path, text.text());
  const json found = c.settle()[uri];
  ASSERT_EQ(named(found, "keyword-case").size(), 1u) << found;
  ASSERT_EQ(named(found, "trailing-blanks").size(), 1u) << found;

  json params;
  params["textDocument"] = {{"uri", uri}};
  params["range"] = range(0, 0, 6, 0);
  params["context"] = {
      {"diagnostics",
       {named(found, "keyword-case")[0], named(found, "trailing-blanks")[0]}}};
  params["context"]["only"] = {"quickfix"};
  const json actions = c.ask("textDocument/codeAction", params)["result"];
  ASSERT_EQ(actions.size(), 2u) << actions;
  int version = 1;
  for (const json& a : actions) {
    EXPECT_EQ(a["kind"], "quickfix");
    for (const json& e : a["edit"]["changes"][uri]) {
      const json& r = e["range"];
      const text_position from{r["start"]["line"], r["start"]["character"]};
      const text_position to{r["end"]["line"], r["end"]["character"]};
      text.replace(from, to, e["newText"].get<std::string>(), position_encoding::utf16);
      json change;
      change["textDocument"] = {{"uri", uri}, {"version", ++version}};
      change["contentChanges"] = json::array({{{"range", r}, {"text", e["newText"]}}});
      c.tell("textDocument/didChange", change);
    }
  }
  EXPECT_EQ(text.text(),
            lines({"[generale]", "lunghezza percorso, 10000",
                   "progressiva chilometrica uno, 31100, 3050, 0", "[curve]",
                   "[indicazioni]", "cartello_indicatore, 7950, Città 8", "[fine]"}));
  const json after = c.settle()[uri];
  EXPECT_TRUE(named(after, "keyword-case").empty()) << after;
  EXPECT_TRUE(named(after, "trailing-blanks").empty()) << after;
}

TEST(Uris, PathsBothWays) {
  EXPECT_EQ(path_of_uri("file:///home/a/Citt%C3%A0%20x_linea.txt"),
            "/home/a/Città x_linea.txt");
  EXPECT_EQ(path_of_uri("file://localhost/a"), "/a");
  EXPECT_EQ(path_of_uri("file:///C:/a/b.txt"), "C:/a/b.txt");
  EXPECT_EQ(path_of_uri("file://elsewhere/a"), "");
  EXPECT_EQ(path_of_uri("untitled:1"), "");
  EXPECT_EQ(path_of_uri("file:///a%00b"), "");
  for (const std::string p : {"/home/a/Città x_linea.txt", "/a/%41#?", "C:/x/y"}) {
    EXPECT_EQ(path_of_uri(uri_of_path(p)), p);
  }
}

// The loop as an editor meets it: the documents are built once the editor
// is quiet, and a build overtaken by a change is never published.
TEST(ServeEditor, QuietThenBuiltStaleResultsDropped) {
  temp_folder dir;
  write_bytes(dir.file("L_linea.txt"), line_source);
  const std::string uri = uri_of_path(dir.file("L_T-.txt"));
  const auto message = [](json m) {
    m["jsonrpc"] = "2.0";
    return frame(m.dump());
  };
  const auto change = [&](int version, const std::string& text) {
    json params;
    params["textDocument"] = {{"uri", uri}, {"version", version}};
    params["contentChanges"] = json::array({{{"text", text}}});
    return message({{"method", "textDocument/didChange"}, {"params", params}});
  };
  // What the editor sends; "" stands for a wait with nothing coming.
  std::deque<std::string> script = {
      message({{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", {}}}}}) +
          message({{"method", "initialized"}, {"params", {}}}) +
          message({{"method", "textDocument/didOpen"},
                   {"params",
                    {{"textDocument",
                      {{"uri", uri},
                       {"languageId", "s"},
                       {"version", 1},
                       {"text", copied_signal}}}}}}),
      "",
      // Comes while the first build runs: that build is dropped.
      change(2, lines({"[generale]", signal_row, "[fine]"})),
      "",
      "",  // nothing while the second builds
      message({{"id", 2}, {"method", "shutdown"}}) + message({{"method", "exit"}}),
  };
  std::string sent;
  const int status = serve_editor(
      [&](char* buffer, size_t size, int) -> long {
        if (script.empty()) return 0;
        std::string next = script.front();
        script.pop_front();
        if (next.empty()) return -1;
        EXPECT_LE(next.size(), size);
        next.copy(buffer, next.size());
        return static_cast<long>(next.size());
      },
      [&](const std::string& bytes) {
        sent += bytes;
        return true;
      },
      inline_worker());  // each build ends before the loop reads on
  EXPECT_EQ(status, 0);
  message_reader r;
  r.feed(sent);
  std::string body;
  std::vector<json> published;
  int answers = 0;
  while (r.next(body) == message_reader::result::message) {
    const json m = json::parse(body);
    if (m.contains("id")) ++answers;
    if (m.value("method", "") == "textDocument/publishDiagnostics")
      published.push_back(m);
  }
  EXPECT_EQ(answers, 2);
  // The train source and the line source, once each, from the second text.
  ASSERT_EQ(published.size(), 2u) << sent;
  for (const json& p : published) {
    if (p["params"]["uri"] == uri) {
      EXPECT_EQ(p["params"]["version"], 2);
      EXPECT_TRUE(named(p["params"]["diagnostics"], "signal-cell-taken").empty());
    }
  }
}

}  // namespace

namespace {

// A worker that holds each build until the test lets it end.
struct held_worker : build_worker {
  bool* released;
  std::optional<build_job> job;
  explicit held_worker(bool* r) : released(r) {}
  void start(build_job j) override { job = std::move(j); }
  std::optional<build_result> done() override {
    if (!*released || !job) return std::nullopt;
    return wait();
  }
  build_result wait() override {
    build_result r = document_store::run(*job);
    job.reset();
    return r;
  }
};

json framed_message(json m) {
  m["jsonrpc"] = "2.0";
  return m;
}

}  // namespace

// While a build runs, a request is answered from the last build; the
// findings come when the build ends.
TEST(ServeEditor, RequestsAnsweredWhileABuildRuns) {
  temp_folder dir;
  write_bytes(dir.file("L_linea.txt"), line_source);
  const std::string uri = uri_of_path(dir.file("L_T-.txt"));
  const auto message = [](json m) { return frame(framed_message(std::move(m)).dump()); };
  bool released = false;
  std::deque<std::string> script = {
      message({{"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", {}}}}}) +
          message({{"method", "initialized"}, {"params", {}}}) +
          message({{"method", "textDocument/didOpen"},
                   {"params",
                    {{"textDocument",
                      {{"uri", uri},
                       {"languageId", "s"},
                       {"version", 1},
                       {"text", copied_signal}}}}}}),
      "",  // quiet: the build starts, and is held
      message({{"id", 2},
               {"method", "textDocument/hover"},
               {"params",
                {{"textDocument", {{"uri", uri}}},
                 {"position", {{"line", 2}, {"character", 2}}}}}}),
      "release",
      "",
      message({{"id", 3}, {"method", "shutdown"}}) + message({{"method", "exit"}}),
  };
  std::vector<json> sent;
  const int status = serve_editor(
      [&](char* buffer, size_t size, int) -> long {
        if (script.empty()) return 0;
        std::string next = script.front();
        script.pop_front();
        if (next == "release") released = true;
        if (next.empty() || next == "release") return -1;
        EXPECT_LE(next.size(), size);
        next.copy(buffer, next.size());
        return static_cast<long>(next.size());
      },
      [&](const std::string& bytes) {
        message_reader r;
        r.feed(bytes);
        std::string body;
        while (r.next(body) == message_reader::result::message)
          sent.push_back(json::parse(body));
        return true;
      },
      std::make_unique<held_worker>(&released));
  EXPECT_EQ(status, 0);
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(sent[1]["id"], 2);
  EXPECT_NE(sent[1]["result"]["contents"]["value"].get<std::string>().find("segnale"),
            std::string::npos);
  EXPECT_EQ(sent[2]["method"], "textDocument/publishDiagnostics");
  EXPECT_EQ(sent.back()["id"], 3);
}

// A request that a $/cancelRequest read with it names is answered as
// cancelled and not run; one already answered is not affected.
TEST(LanguageServer, CancelledRequestsAreNotRun) {
  client c;
  c.start();
  const auto request = [](int id) {
    return framed_message(
               {{"id", id}, {"method", "workspace/symbol"}, {"params", {{"query", ""}}}})
        .dump();
  };
  const auto cancel = [](int id) {
    return framed_message({{"method", "$/cancelRequest"}, {"params", {{"id", id}}}})
        .dump();
  };
  const std::vector<std::string> out =
      c.server.handle_all({request(7), request(8), cancel(7), cancel(6)});
  ASSERT_EQ(out.size(), 2u);
  const json first = json::parse(out[0]), second = json::parse(out[1]);
  EXPECT_EQ(first["id"], 7);
  EXPECT_EQ(first["error"]["code"], -32800);
  EXPECT_EQ(second["id"], 8);
  EXPECT_TRUE(second["result"].is_array());
}
