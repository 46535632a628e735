// The language server's time grows with the findings, not with their
// square: the first findings of a train source with many error rows, then a
// hover, a definition and the outline over them, timed at two sizes and
// compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/editor_client.h"
#include "support/temp_folder.h"

using nlohmann::json;

namespace {

const std::string signal_row = "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0";

// Seconds for the first findings of `rows` copies of a signal row (each
// copy after the first an error) and for a hover, a definition and the
// outline on the last copy; the best of two runs.
double seconds_for(int rows) {
  double best = 1e9;
  for (int run = 0; run < 2; ++run) {
    temp_folder dir;
    write_bytes(dir.file("L_linea.txt"),
                "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n[fine]\r\n");
    const std::string train = dir.file("L_T-.txt");
    std::string text = "[generale]\r\n";
    for (int i = 0; i < rows; ++i) text += signal_row + "\r\n";
    text += "[fine]\r\n";
    editor_client c;
    c.start();
    const auto start = std::chrono::steady_clock::now();
    c.open(train, text);
    const std::map<std::string, json> out = c.settle();
    const json at = {{"textDocument", {{"uri", uri_of_path(train)}}},
                     {"position", {{"line", rows}, {"character", 10}}}};
    const json hover = c.ask("textDocument/hover", at);
    const json definition = c.ask("textDocument/definition", at);
    const json outline = c.ask("textDocument/documentSymbol", at);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, seconds);
    const json& found = out.at(uri_of_path(train));
    const auto taken = std::count_if(found.begin(), found.end(), [](const json& d) {
      return d.value("code", "") == "signal-cell-taken";
    });
    EXPECT_EQ(taken, rows - 1);
    EXPECT_NE(
        hover["result"]["contents"]["value"].get<std::string>().find("signal-cell-taken"),
        std::string::npos);
    EXPECT_EQ(definition["result"]["range"]["start"]["line"], 1);
    EXPECT_TRUE(outline["result"].is_array());
  }
  return best;
}

TEST(FindingsGrowth, FourTimesTheRowsTakeAboutFourTimesAsLong) {
  const double small = seconds_for(4000);
  const double large = seconds_for(16000);
  // Linear: about 4; the square of the findings would make it 16.
  EXPECT_LT(large / small, 8.0) << small << " s, then " << large << " s";
}

}  // namespace
