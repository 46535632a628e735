// The language server's hover on where a row lands, completion inside a
// row, workspace symbols and references, over the protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/editor_client.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "tool/diagnostics/kilometric.h"
#include "tool/editor/language_server.h"
#include "tool/editor/stations.h"
#include "tool/platform/encoding.h"

using nlohmann::json;

namespace {

std::string lines(const std::vector<std::string>& rows) {
  std::string t;
  for (const std::string& r : rows) t += r + "\r\n";
  return t;
}

// An editor talking to the server in memory.
struct editor : editor_client {
  void start(bool utf8 = false) {
    json capabilities = json::object();
    if (utf8) capabilities["general"]["positionEncodings"] = {"utf-8"};
    editor_client::start(capabilities);
  }
  void change(const std::string& path, const std::string& text) {
    tell("textDocument/didChange",
         {{"textDocument", {{"uri", uri_of_path(path)}, {"version", 2}}},
          {"contentChanges", {{{"text", text}}}}});
  }
  void settle() { server.publish(server.build()); }
  static json at(const std::string& path, uint32_t line, uint32_t character) {
    return {{"textDocument", {{"uri", uri_of_path(path)}}},
            {"position", {{"line", line}, {"character", character}}}};
  }
  std::string hover(const std::string& path, uint32_t line, uint32_t character = 1) {
    const json a = ask("textDocument/hover", at(path, line, character));
    return a["result"].is_null() ? std::string()
                                 : a["result"]["contents"]["value"].get<std::string>();
  }
};

std::string line_of_text(const std::string& text, uint32_t line) {
  size_t at = 0;
  for (uint32_t l = 0; l < line; ++l) at = text.find('\n', at) + 1;
  const size_t end = text.find_first_of("\r\n", at);
  return text.substr(at, end - at);
}

}  // namespace

// Runs the programs (`scenario new` and `scenario blame`), which the Windows
// test build does not carry along: there the other tests cover the server.
#ifndef _WIN32
namespace {

// The 0-based line of the `n`th line (from 0) that starts with `prefix`.
uint32_t nth_line(const std::string& text, const std::string& prefix, int n) {
  uint32_t line = 0;
  for (size_t at = 0; at < text.size(); ++line) {
    if (text.compare(at, prefix.size(), prefix) == 0 && n-- == 0) return line;
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  ADD_FAILURE() << "no line " << prefix;
  return 0;
}

}  // namespace

// On the built-in pair: a signal row's cell, metres and kilometre post are
// those `scenario blame` gives for the cell, and blame names the same row;
// header rows and stations name their slots; carried values their runs of
// cells. Once a copied row stops the build, the rows past it say they were
// not built, the rows before it still land.
TEST(Navigation, HoverTellsWhereTheRowLands) {
  temp_folder d;
  ASSERT_EQ(esegui(d.path(), {"new", "D"}).stato, 0);
  const std::string line_path = d.file("D/Vardelia_linea.txt");
  const std::string train_path = d.file("D/Vardelia_Corvessa-.txt");
  const std::string train = cp1252_a_utf8(read_bytes(train_path));
  const std::string line = cp1252_a_utf8(read_bytes(line_path));
  editor e;
  e.start();
  e.open(train_path, train);
  e.open(line_path, line);
  e.settle();

  // A signal past the start of the line's first kilometre post (31100 m).
  const uint32_t signal = nth_line(train, "segnale", 20);
  const std::string shown = e.hover(train_path, signal);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(shown, m, std::regex("\n- cell ([0-9]+), "))) << shown;
  const std::string cell = m[1];
  const esito_tool blame =
      esegui(d.path(), {"blame", "D/Vardelia_linea.txt", "D/Vardelia_Corvessa-.txt",
                        "--cell", cell, "--format", "json"});
  ASSERT_EQ(blame.stato, 0) << blame.err;
  const json c = json::parse(blame.out)["cells"][0];
  EXPECT_EQ(c["sources"]["feature"]["line"], signal + 1);
  ASSERT_FALSE(c["progressive_m"].is_null());
  const std::string place = "cell " + cell + ", " +
                            std::to_string(c["metres"].get<int64_t>()) + " m, km " +
                            formato_km(c["progressive_m"].get<int64_t>()) + ": signal";
  EXPECT_NE(shown.find(place), std::string::npos) << shown << "\n" << place;
  EXPECT_NE(shown.find("- approach marks: cells "), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Not built"), std::string::npos);

  const struct {
    std::string path, text, row;
    int nth;
    std::string says;
  } rows[] = {
      {train_path, train, "stazione", 0, "- slot 1 of the scenario file: station \""},
      {train_path, train, "velocit", 1, "- speed: cells "},
      {train_path, train, "orologio", 0, "- slot 86 of the scenario file: train"},
      {line_path, line, "lunghezza percorso", 0, "- slot 84 of the scenario file: sizes"},
      {line_path, line, "pendenza", 1, "- gradient: cells "},
      {line_path, line, "cartello_indicatore", 0,
       "- slot 80 of the scenario file: indicator sign"},
  };
  for (const auto& r : rows) {
    const std::string h = e.hover(r.path, nth_line(r.text, r.row, r.nth));
    EXPECT_NE(h.find(r.says), std::string::npos) << r.row << ":\n" << h;
  }

  // A signal row copied below itself: the copy stops the build.
  std::string copied = train;
  const size_t start = copied.find("\nsegnale") + 1;
  const size_t end = copied.find('\n', start) + 1;
  copied.insert(end, copied.substr(start, end - start));
  e.change(train_path, copied);
  e.settle();
  const uint32_t copy = nth_line(copied, "segnale", 1);
  const std::string past = e.hover(train_path, nth_line(copied, "segnale", 4));
  EXPECT_NE(past.find("**Not built**: the build stops at the error on line " +
                      std::to_string(copy + 1) + " of Vardelia_Corvessa-.txt"),
            std::string::npos)
      << past;
  EXPECT_NE(e.hover(train_path, copy - 1).find("- cell "), std::string::npos);
  EXPECT_EQ(e.hover(train_path, copy - 1).find("Not built"), std::string::npos);
  // The line source was read through.
  EXPECT_EQ(e.hover(line_path, nth_line(line, "pendenza", 1)).find("Not built"),
            std::string::npos);

  // A sign copied in the line source stops the build before the train
  // source is read: none of its rows is built.
  e.change(train_path, train);
  std::string signs = line;
  const size_t sign = signs.find("\ncartello_indicatore") + 1;
  const size_t sign_end = signs.find('\n', sign) + 1;
  signs.insert(sign_end, signs.substr(sign, sign_end - sign));
  e.change(line_path, signs);
  e.settle();
  const uint32_t sign_copy = nth_line(signs, "cartello_indicatore", 1);
  EXPECT_NE(e.hover(train_path, nth_line(train, "stazione", 0))
                .find("the build stops at the error on line " +
                      std::to_string(sign_copy + 1) + " of Vardelia_linea.txt"),
            std::string::npos);
  EXPECT_NE(e.hover(line_path, sign_copy + 1).find("**Not built**"), std::string::npos);
  EXPECT_NE(e.hover(line_path, sign_copy - 1).find("- slot 80 of the scenario file"),
            std::string::npos);
}
#endif

// Inside a row, the field at the cursor: its name, range and unit, meaning,
// and the values it takes where they are few. Nothing past the last field
// or on a line that is no row.
TEST(Navigation, CompletionInsideARow) {
  temp_folder dir;
  const std::string path = dir.file("L_T-.txt");
  const struct {
    std::string row;
    std::string label, detail;
    std::vector<std::string> values;
  } cases[] = {
      {"segnale, ", "posizione", "field 1 of segnale: ", {}},
      {"segnale, 1500, ", "sx", "field 2 of segnale: 0 to 2", {"0", "1", "2"}},
      {"velocita, 1000,", "velocita", " km/h", {}},
      {"progressiva chilometrica uno, 3000, 0, ", "progressiva", "field 3", {"0", "1"}},
      {"stazione, 0, 8, 500, 1, 0, ", "opzione_4", "field 6 of stazione", {}},
      {"curvad3, 2150, ", "lunghezza", "field 2 of curvad3: ", {}},
      {"aderenza, 0, 60, ", "", "", {}},
      {"no row here, ", "", "", {}},
  };
  editor e;
  e.start();
  std::string text;
  for (const auto& k : cases) text += k.row + "\r\n";
  e.open(path, text);
  uint32_t l = 0;
  for (const auto& k : cases) {
    const json items =
        e.ask("textDocument/completion",
              editor::at(path, l++, static_cast<uint32_t>(k.row.size())))["result"];
    if (k.label.empty()) {
      EXPECT_TRUE(items.empty()) << k.row << items;
      continue;
    }
    ASSERT_FALSE(items.empty()) << k.row;
    EXPECT_EQ(items[0]["label"], k.label) << k.row;
    EXPECT_EQ(items[0]["kind"], 5);
    EXPECT_NE(items[0]["detail"].get<std::string>().find(k.detail), std::string::npos)
        << items[0]["detail"];
    EXPECT_FALSE(items[0]["documentation"]["value"].get<std::string>().empty());
    std::vector<std::string> values;
    for (size_t i = 1; i < items.size(); ++i) {
      values.push_back(items[i]["label"]);
      EXPECT_FALSE(items[i]["documentation"].get<std::string>().empty());
    }
    EXPECT_EQ(values, k.values) << k.row;
  }
  // The cursor before the keyword's comma: the keywords, as before.
  const json at_start =
      e.ask("textDocument/completion", editor::at(path, 0, 3))["result"];
  ASSERT_FALSE(at_start.empty());
  EXPECT_EQ(at_start[0]["kind"], 14);
}

// The stations of every train source in the folders of the open documents,
// on disk or open only, filtered by the query as clients filter; each at
// its name, counted in the client's units. A station without a name is
// none.
TEST(Navigation, WorkspaceSymbols) {
  temp_folder dir;
  const std::string line_source =
      lines({"[generale]", "lunghezza percorso, 10000", "[fine]"});
  write_bytes(dir.file("L_linea.txt"), line_source);
  // On disk, Windows-1252.
  write_bytes(
      dir.file("L_T-.txt"),
      lines({"[generale]", "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Citt\xe0",
             "stazione,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Borgo",
             "stazione,9000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,", "[fine]"}));
  write_bytes(dir.file("notes.txt"),
              "stazione,0,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Nope\r\n");
  temp_folder elsewhere;
  write_bytes(elsewhere.file("L_linea.txt"), line_source);
  write_bytes(
      elsewhere.file("L_X-.txt"),
      lines({"[generale]", "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Far"}));

  for (bool utf8 : {false, true}) {
    editor e;
    e.start(utf8);
    // Open only: the editor's copy.
    e.open(dir.file("L_U-.txt"),
           lines({"[generale]",
                  "stazione,2000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Cittadella"}));
    const auto names = [&](const std::string& query) {
      std::vector<std::string> out;
      const json answer = e.ask("workspace/symbol", {{"query", query}});
      for (const json& s : answer["result"]) out.push_back(s["name"]);
      return out;
    };
    const struct {
      std::string query;
      std::vector<std::string> names;
    } cases[] = {
        {"", {"Città", "Borgo", "Cittadella"}},
        {"citt", {"Città", "Cittadella"}},
        {"CITTÀ", {"Città"}},
        {"bgo", {"Borgo"}},
        {"cdl", {"Cittadella"}},
        {"far", {}},
        {"zz", {}},
    };
    for (const auto& k : cases) EXPECT_EQ(names(k.query), k.names) << k.query;

    const json citta = e.ask("workspace/symbol", {{"query", "città"}})["result"][0];
    EXPECT_EQ(citta["kind"], 5);
    EXPECT_EQ(citta["containerName"], "L_T-.txt");
    EXPECT_EQ(citta["location"]["uri"], uri_of_path(dir.file("L_T-.txt")));
    const json& r = citta["location"]["range"];
    EXPECT_EQ(r["start"]["line"], 1);
    EXPECT_EQ(r["start"]["character"], 47);
    // "Città": five UTF-16 units, six UTF-8 bytes.
    EXPECT_EQ(r["end"]["character"], utf8 ? 53 : 52);
  }
}

// From a station row: the rows of both documents of the pair whose
// positions lie in the station's area (a stretch that meets it counts),
// with the station's own row when the client asks for the declaration.
TEST(Navigation, ReferencesFromAStation) {
  temp_folder dir;
  const std::string line_path = dir.file("L_linea.txt");
  const std::string train_path = dir.file("L_T-.txt");
  write_bytes(line_path,
              lines({"[generale]", "lunghezza percorso, 10000", "[pendenze]",
                     "pendenza, 0, 0", "pendenza, 3000, 5", "pendenza, 4000, 0",
                     "[montagne]", "montagna, 3150, 4000, 2", "[fine]"}));
  // "Città", kind 22, 400 m long at 3000 m: its area is 2800 m to 3200 m.
  const std::string train = lines({
      "[generale]",                                            // 0
      "velocita, 0, 100",                                      // 1
      "velocita, 2800, 60",                                    // 2
      "aderenza, 2750, 60",                                    // 3
      "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Borgo",  // 4
      "stazione,3000,22,400,0,0,0,0,0,0,0,0,0,0,0,0,0,Città",  // 5
      "rallentamento, 2300, 60, 600, 0, 0, 0",                 // 6
      "segnale, 3250, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0",           // 7
      "abbattimento, 3200, 270",                               // 8
      "[fine]",                                                // 9
  });
  editor e;
  e.start();
  e.open(train_path, train);
  e.settle();
  const auto references = [&](uint32_t line, bool declaration) {
    json params = editor::at(train_path, line, 3);
    params["context"] = {{"includeDeclaration", declaration}};
    return e.ask("textDocument/references", params)["result"];
  };
  const auto places = [&](const json& found) {
    std::set<std::pair<std::string, int>> out;
    for (const json& l : found)
      out.insert(
          {l["uri"].get<std::string>() == uri_of_path(line_path) ? "line" : "train",
           l["range"]["start"]["line"].get<int>()});
    return out;
  };
  using set = std::set<std::pair<std::string, int>>;
  EXPECT_EQ(places(references(5, false)),
            (set{{"train", 2}, {"train", 6}, {"train", 8}, {"line", 4}, {"line", 7}}));
  const json with = references(5, true);
  EXPECT_EQ(places(with), (set{{"train", 2},
                               {"train", 5},
                               {"train", 6},
                               {"train", 8},
                               {"line", 4},
                               {"line", 7}}));
  for (const json& l : with) {
    if (l["range"]["start"]["line"] == 5 && l["uri"] == uri_of_path(train_path)) {
      EXPECT_EQ(l["range"]["end"]["character"], line_of_text(train, 5).size() - 1)
          << "the row's end in UTF-16 units";
    }
  }
  EXPECT_EQ(places(references(4, false)), (set{}));
  EXPECT_TRUE(references(7, true).is_null()) << "a signal is no station";
}

TEST(Navigation, StationAreaAsTheReaderLaysItOut) {
  const struct {
    int64_t position, kind, length;
    bool longer;
    int64_t from, to;
  } cases[] = {
      {3100, 22, 400, false, 2900, 3300}, {0, 8, 500, false, -500, 500},
      {2000, 5, 300, true, 1700, 2150},   {2000, 12, 300, true, 1850, 2200},
      {2000, 30, 100, false, 1950, 2050},
  };
  for (const auto& k : cases) {
    const route_stretch a = station_area(k.position, k.kind, k.length, k.longer);
    EXPECT_EQ(a.from, k.from) << k.kind;
    EXPECT_EQ(a.to, k.to) << k.kind;
  }
}
