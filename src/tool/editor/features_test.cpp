// The features as plain functions: a document store built without the
// protocol, and the features asked directly, with no JSON in between.
#include "tool/editor/features.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "tool/editor/documents.h"
#include "tool/editor/uris.h"

namespace {

std::string lines(const std::vector<std::string>& rows) {
  std::string t;
  for (const std::string& r : rows) t += r + "\r\n";
  return t;
}

const std::string signal_row = "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0";

struct built_documents {
  temp_folder dir;
  document_store store;
  std::string train = dir.file("L_T-.txt");

  explicit built_documents(const std::string& text) {
    write_bytes(dir.file("L_linea.txt"),
                lines({"[generale]", "lunghezza percorso, 10000", "[curve]", "[fine]"}));
    store.open(uri_of_path(train), train, 1, text);
    store.take(document_store::run(store.job(position_encoding::utf16)));
  }
  feature_document document() const {
    return {*store.find(train), position_encoding::utf16, store.findings(train),
            store.landings(train)};
  }
};

// A hover on a station's name shows the name as the build read it and the
// station it wrote (place, kind and times), beside the field's meaning.
TEST(Features, HoverShowsWhatTheRowWasReadAs) {
  const std::string station = "stazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,";
  built_documents b(lines({"[generale]", station + "Città", "[fine]"}));
  const std::optional<std::string> shown =
      hover(b.document(), {1, static_cast<uint32_t>(station.size() + 2)});
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->find("**Read as**: `"), std::string::npos) << *shown;
  EXPECT_NE(shown->find("` = Città"), std::string::npos) << *shown;
  EXPECT_NE(shown->find("of the scenario file: station \"Città\""), std::string::npos)
      << *shown;
  EXPECT_NE(shown->find("kind=22 position_m=1000 area_start_m=900"), std::string::npos)
      << *shown;
  EXPECT_NE(shown->find("time_s="), std::string::npos) << *shown;
}

// Definition, outline and code actions over the typed findings: the copy
// of a signal row leads to the row that took its cell first.
TEST(Features, DefinitionAndOutlineOverTypedFindings) {
  built_documents b(lines({"[generale]", signal_row, signal_row, "[fine]"}));
  const feature_document d = b.document();
  ASSERT_FALSE(d.findings.empty());
  const std::optional<location> to = definition(d, {2, 10});
  ASSERT_TRUE(to);
  EXPECT_EQ(to->uri, uri_of_path(b.train));
  EXPECT_EQ(to->range.start.line, 1u);
  EXPECT_FALSE(definition(d, {1, 10}));
  const std::vector<document_symbol> blocks = outline(d);
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blocks[0].children.size(), 2u);
  EXPECT_EQ(blocks[0].children[0].kind, symbol_kind::event);
  EXPECT_EQ(blocks[0].children[0].name, "segnale at 1500 m");
}

}  // namespace
