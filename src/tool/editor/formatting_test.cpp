// textDocument/formatting over the protocol: the edits for the editor's copy,
// and a refusal as an error answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/editor_client.h"
#include "support/temp_folder.h"
#include "tool/editor/editor_text.h"
#include "tool/editor/language_server.h"

using nlohmann::json;

namespace {

struct formatting_client : editor_client {
  json format(const std::string& path) {
    return ask("textDocument/formatting",
               {{"textDocument", {{"uri", uri_of_path(path)}}},
                {"options", {{"tabSize", 4}, {"insertSpaces", true}}}});
  }
};

// `text` with the edits applied, last first (they do not overlap).
std::string applied(const std::string& text, const json& edits) {
  editor_text t(text);
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) {
    const json& r = (*e)["range"];
    t.replace({r["start"]["line"], r["start"]["character"]},
              {r["end"]["line"], r["end"]["character"]},
              (*e)["newText"].get<std::string>(), position_encoding::utf16);
  }
  return t.text();
}

const std::string line_on_disk = "[generale]\r\nlunghezza percorso, 10000\r\n[fine]\r\n";

// The editor holds the train source with LF line ends and a "Città" (a
// character of two bytes in UTF-8, one unit in UTF-16, one byte saved); the
// file on disk has CR LF.
TEST(Formatting, EditsTheEditorsCopyLineByLine) {
  temp_folder dir;
  write_bytes(dir.file("L_linea.txt"), line_on_disk);
  const std::string train = dir.file("L_T-.txt");
  write_bytes(train, "[generale]\r\n");
  const std::string text =
      "[generale]\n"
      "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,Città\n"
      "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\n"
      "stazione,6000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B\n"
      "[fine]\n";
  formatting_client c;
  EXPECT_EQ(c.start()["result"]["capabilities"]["documentFormattingProvider"], true);
  c.open(train, text);
  const json answer = c.format(train);
  ASSERT_TRUE(answer.contains("result")) << answer.dump();
  const json& edits = answer["result"];
  EXPECT_EQ(edits.size(), 3u) << "the three rows, nothing else";
  const std::string formatted = applied(text, edits);
  EXPECT_EQ(formatted,
            "[generale]\n"
            "stazione, 1000, 22, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Città\n"
            "segnale,  1500, 2,  4,   1, 1, 0, 2, 2, 1, 1, 0\n"
            "stazione, 6000, 22, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, B\n"
            "[fine]\n");

  // Formatted, it asks for no edit.
  c.tell("textDocument/didChange",
         {{"textDocument", {{"uri", uri_of_path(train)}, {"version", 2}}},
          {"contentChanges", {{{"text", formatted}}}}});
  EXPECT_EQ(c.format(train)["result"], json::array());
}

TEST(Formatting, ARefusalIsAnErrorThatSaysWhy) {
  temp_folder dir;
  formatting_client c;
  c.start();
  // No train source beside the line source.
  c.open(dir.file("L_linea.txt"), "[generale]\nlunghezza percorso,10000\n");
  json answer = c.format(dir.file("L_linea.txt"));
  ASSERT_TRUE(answer.contains("error")) << answer.dump();
  EXPECT_EQ(answer["error"]["code"], -32803);
  EXPECT_EQ(answer["error"]["message"],
            "cannot format: there is no train source of its line beside it to build it "
            "with");

  // A character the saved document cannot hold.
  write_bytes(dir.file("M_linea.txt"), line_on_disk);
  c.open(dir.file("M_T-.txt"), "[generale]\nnumero vetture,15\nsabbia,1 \u2192\n");
  answer = c.format(dir.file("M_T-.txt"));
  ASSERT_TRUE(answer.contains("error")) << answer.dump();
  EXPECT_NE(
      answer["error"]["message"].get<std::string>().find("Windows-1252 has no form"),
      std::string::npos);

  // A document the editor has not opened.
  EXPECT_EQ(c.format(dir.file("N_T-.txt"))["error"]["code"], -32602);
}

}  // namespace
