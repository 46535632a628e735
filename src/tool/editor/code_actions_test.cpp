#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/editor_client.h"
#include "support/temp_folder.h"
#include "tool/editor/language_server.h"

using nlohmann::json;

namespace {

std::string lines(const std::vector<std::string>& rows) {
  std::string t;
  for (const std::string& r : rows) t += r + "\r\n";
  return t;
}

const std::string clean_line_source =
    lines({"[generale]", "lunghezza percorso, 10000", "[curve]", "[fine]"});
const std::string station = "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,";
const std::string clean_train_source = lines({"[generale]", station + "A", "[fine]"});
const std::string signal_row = "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0";

const json utf8_client = {{"general", {{"positionEncodings", {"utf-8"}}}}};

// An editor talking to the server in memory, with one document of a pair
// open (the other on disk, clean).
struct editor : editor_client {
  temp_folder dir;
  std::string uri;
  editor_text text;
  int version = 1;

  editor(bool line_source, const std::string& content, const json& capabilities = {}) {
    const std::string open = dir.file(line_source ? "L_linea.txt" : "L_T-.txt");
    write_bytes(dir.file("L_linea.txt"), clean_line_source);
    write_bytes(dir.file("L_T-.txt"), clean_train_source);
    write_bytes(open, content);  // as saved: the editor's line ends are the file's
    uri = uri_of_path(open);
    text = editor_text(content);
    start(capabilities.is_null() ? json::object() : capabilities);
    editor_client::open(open, content);
  }
  // The open document's findings once the editor is quiet.
  json findings() {
    const std::map<std::string, json> out = settle();
    const auto found = out.find(uri);
    return found == out.end() ? json::array() : found->second;
  }
  json actions(const json& diagnostics, const json& only = nullptr) {
    json context = {{"diagnostics", diagnostics}};
    if (!only.is_null()) context["only"] = only;
    return ask("textDocument/codeAction", {{"textDocument", {{"uri", uri}}},
                                           {"range",
                                            {{"start", {{"line", 0}, {"character", 0}}},
                                             {"end", {{"line", 0}, {"character", 0}}}}},
                                           {"context", context}})["result"];
  }
  // Applies an action's edits as an editor does (every range in the text as
  // it was, so the last first) and sends the new text.
  void apply(const json& action) {
    std::vector<json> edits(action["edit"]["changes"][uri].begin(),
                            action["edit"]["changes"][uri].end());
    const position_encoding e = server.encoding();
    std::sort(edits.begin(), edits.end(), [&](const json& x, const json& y) {
      const auto at = [&](const json& p) {
        return text.offset({p["line"], p["character"]}, e);
      };
      return at(x["range"]["start"]) > at(y["range"]["start"]);
    });
    for (const json& edit : edits) {
      const json& r = edit["range"];
      text.replace({r["start"]["line"], r["start"]["character"]},
                   {r["end"]["line"], r["end"]["character"]},
                   edit["newText"].get<std::string>(), e);
    }
    tell("textDocument/didChange",
         {{"textDocument", {{"uri", uri}, {"version", ++version}}},
          {"contentChanges", {{{"text", text.text()}}}}});
  }
};

json named(const json& diagnostics, const std::string& code) {
  json found = json::array();
  for (const json& d : diagnostics) {
    if (d.value("code", "") == code) found.push_back(d);
  }
  return found;
}

json of_kind(const json& actions, const std::string& kind) {
  json found = json::array();
  for (const json& a : actions) {
    if (a["kind"] == kind) found.push_back(a);
  }
  return found;
}

// For each finding with a sure fix, in both position encodings: the quick
// fix offered for it, its edit applied as the editor applies it, and the
// finding gone once the document is built again. "Città" stands before the
// edit where the encodings count differently.
TEST(CodeActions, EachFixAppliedClearsItsFinding) {
  const struct {
    const char* name;
    bool line_source;  // the document open, else the train source
    std::string text;
    const char* code;
    bool preferred;
    std::string fixed;
  } cases[] = {
      {"KeywordCase", true,
       lines({"[generale]", "lunghezza percorso, 10000",
              "Progressiva chilometrica uno, 31100, 3050, 0", "[curve]", "[fine]"}),
       "keyword-case", true,
       lines({"[generale]", "lunghezza percorso, 10000",
              "progressiva chilometrica uno, 31100, 3050, 0", "[curve]", "[fine]"})},
      {"TrailingBlanks", false, lines({"[generale]", station + "Città  ", "[fine]"}),
       "trailing-blanks", true, lines({"[generale]", station + "Città", "[fine]"})},
      {"MisspeltKeyword", false,
       lines({"[generale]", station + "A",
              "stazone,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B", "[fine]"}),
       "misspelt-keyword", true,
       lines({"[generale]", station + "A",
              "stazione,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B", "[fine]"})},
      {"DecimalComma", true,
       lines({"[generale]", "lunghezza percorso, 10000", "[pendenze]",
              "pendenza,  1250,   -4,5", "[fine]"}),
       "decimal-comma", false,
       lines({"[generale]", "lunghezza percorso, 10000", "[pendenze]",
              "pendenza,  1250,   -4", "[fine]"})},
      {"TabsBetweenFields", true,
       lines({"[generale]", "lunghezza percorso,\t10000", "[indicazioni]",
              "cartello_indicatore, 7950,\tCittà,\t", "[fine]"}),
       "tab", true,
       lines({"[generale]", "lunghezza percorso, 10000", "[indicazioni]",
              "cartello_indicatore, 7950, Città, ", "[fine]"})},
      {"TabInsideAName", true,
       lines({"[generale]", "lunghezza percorso, 10000", "[indicazioni]",
              "cartello_indicatore, 7950, Città\tNord", "[fine]"}),
       "tab", false,
       lines({"[generale]", "lunghezza percorso, 10000", "[indicazioni]",
              "cartello_indicatore, 7950, Città Nord", "[fine]"})},
      {"MixedLineEnds", false,
       "[generale]\r\n" + station + "Città\n" +
           "stazione,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B\r[fine]\r\n",
       "line-end", true,
       lines({"[generale]", station + "Città",
              "stazione,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B", "[fine]"})},
      {"SpeedOffTheGrid", false,
       lines({"[generale]", station + "Città", "velocita, 0, 97", "[fine]"}),
       "speed-rounded", false,
       lines({"[generale]", station + "Città", "velocita, 0, 95", "[fine]"})},
      {"HeaderRowInTheBody", true,
       lines({"[generale]", "lunghezza percorso, 10000", "[curve]", "sfondo uno, 3",
              "[fine]"}),
       "misplaced-row", true,
       lines({"[generale]", "lunghezza percorso, 10000", "sfondo uno, 3", "[curve]",
              "[fine]"})},
      {"MissingBlockLine", true,
       lines({"[generale]", "lunghezza percorso, 10000", "pendenza, 0, 2", "[fine]"}),
       "misplaced-row", true,
       lines({"[generale]", "lunghezza percorso, 10000", "[pendenze]", "pendenza, 0, 2",
              "[fine]"})},
  };
  for (const auto& k : cases) {
    for (const json& capabilities : {json::object(), utf8_client}) {
      SCOPED_TRACE(std::string(k.name) + " " + capabilities.dump());
      editor ed(k.line_source, k.text, capabilities);
      const json found = named(ed.findings(), k.code);
      ASSERT_EQ(found.size(), 1u) << found;
      const json fixes = of_kind(ed.actions(found), "quickfix");
      ASSERT_EQ(fixes.size(), 1u) << fixes;
      EXPECT_EQ(fixes[0]["isPreferred"], k.preferred);
      EXPECT_EQ(fixes[0]["diagnostics"], found);
      ed.apply(fixes[0]);
      EXPECT_EQ(ed.text.text(), k.fixed);
      EXPECT_EQ(named(ed.findings(), k.code), json::array());
    }
  }
}

// Findings with no sure fix get no quick fix: a word near no keyword, a
// misspelt keyword whose digits say something else than the nearest
// keyword's (4 codes, not 9), lone LF ends throughout (the editor's
// line-end setting, not an edit), a train source's row in the line source.
TEST(CodeActions, NoFixWhereNoneIsSure) {
  const struct {
    bool line_source;
    std::string text;
    const char* code;
  } cases[] = {
      {false, lines({"[generale]", station + "A", "xyzzy, 1, 2", "[fine]"}),
       "unknown-row"},
      {true,
       lines({"[generale]", "lunghezza percorso, 10000",
              "ripetizone segnali 4 codici, 8000, 9000", "[curve]", "[fine]"}),
       "misspelt-keyword"},
      {false, "[generale]\n" + station + "A\n[fine]\n", "line-end"},
      {true,
       lines({"[generale]", "lunghezza percorso, 10000", "[curve]", "sabbia, 100",
              "[fine]"}),
       "misplaced-row"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    editor ed(k.line_source, k.text);
    const json found = named(ed.findings(), k.code);
    ASSERT_EQ(found.size(), 1u) << found;
    EXPECT_FALSE(found[0].contains("data")) << found;
    EXPECT_EQ(ed.actions(found), json::array());
  }
}

// A fix is offered only while the text holds what it replaces: after an
// edit the server has not built yet, the old finding gets none. And a
// client that keeps no data gets the fix of the finding published at the
// same range.
TEST(CodeActions, FixFollowsTheText) {
  editor ed(false, lines({"[generale]", station + "Città  ", "[fine]"}));
  json found = named(ed.findings(), "trailing-blanks");
  ASSERT_EQ(found.size(), 1u);
  json bare = found[0];
  bare.erase("data");
  EXPECT_EQ(of_kind(ed.actions(json::array({bare})), "quickfix").size(), 1u);

  ed.tell("textDocument/didChange",
          {{"textDocument", {{"uri", ed.uri}, {"version", 2}}},
           {"contentChanges",
            {{{"text", lines({"[generale]", station + "Citt  ", "[fine]"})}}}}});
  EXPECT_EQ(ed.actions(found), json::array());
}

// The source action applies every sure fix of the document at once; it is
// offered when asked for, or unasked where there are two sure fixes or
// more. Decimal commas are not sure, so it leaves them.
TEST(CodeActions, FixAll) {
  const std::string text = lines({"[generale]", station + "Città \t",
                                  "stazone,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B",
                                  "velocita, 0, 100,5", "[fine]"});
  editor ed(false, text);
  const json found = ed.findings();
  EXPECT_EQ(
      of_kind(ed.actions(json::array(), json::array({"quickfix"})), "source.fixAll"),
      json::array());
  const json unasked = of_kind(ed.actions(json::array()), "source.fixAll");
  ASSERT_EQ(unasked.size(), 1u);
  const json all = ed.actions(json::array(), json::array({"source.fixAll"}));
  ASSERT_EQ(all.size(), 1u) << all;
  EXPECT_EQ(all, unasked);
  ed.apply(all[0]);
  const json after = ed.findings();
  for (const char* code : {"trailing-blanks", "tab", "misspelt-keyword"})
    EXPECT_EQ(named(after, code), json::array()) << code << after;
  EXPECT_EQ(named(after, "decimal-comma").size(), 1u) << after;
}

// Unnecessary on the findings whose place the build passes over, on their
// own text only (the blanks of a name, not the name); none on findings about
// what is read.
TEST(CodeActions, UnnecessaryTags) {
  editor ed(false, lines({"[generale]", "xyzzy, 1, 2", "velocita-max, 1000, 100",
                          station + "Città  ", signal_row, signal_row,
                          "velocita, 0, 100, 7", "velocita, 1000, 100,5", "[fine]"}));
  const json found = ed.findings();
  const struct {
    const char* code;
    bool tagged;
  } cases[] = {
      {"unknown-row", true},  {"dash-line-skipped", true},  {"trailing-blanks", true},
      {"extra-fields", true}, {"signal-cell-taken", false}, {"decimal-comma", false},
  };
  for (const auto& k : cases) {
    const json d = named(found, k.code);
    ASSERT_EQ(d.size(), 1u) << k.code << found;
    EXPECT_EQ(d[0].value("tags", json::array()),
              k.tagged ? json::array({1}) : json::array())  // 1: unnecessary
        << k.code;
  }
  const json blanks = named(found, "trailing-blanks")[0]["range"];
  EXPECT_EQ(blanks["start"]["character"], station.size() + 5);
  EXPECT_EQ(blanks["end"]["character"], station.size() + 7);
}

}  // namespace
