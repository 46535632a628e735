/*
 * Tests the formatter from small cases to the built-in pair. aligned_columns is checked on short
 * texts and then run again on its own output, which must come back unchanged. A fixture writes the
 * built-in pair into a temporary folder and reads the two documents back as bytes. format_source
 * is run on each of them, and the files built from the formatted pair are compared with those
 * built from the original pair. build_unchanged must refuse edits that change a file, the outcome
 * or a finding, and format_source without a partner lets through only a document that is already
 * formatted.
 */
#include "tool/session/source_format.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/file_io.h"
#include "documents/documents.h"
#include "scenario/scenario_state.h"
#include "support/temp_folder.h"
#include "tool/session/in_memory_build.h"
#include "track/binary_files.h"

namespace {

// For the first case, column 1 is 0+7+2=9, and column 2 is the larger of 9+4+2 and 9+5+2, so 16;
// "curvas1," is padded by 1 blank before 1350, and "1350," (ending at 14) by 2 blanks before 150.
TEST(AlignedColumns, LinesUpTheRowsOfEachBlockAndLeavesTheRestAsItIs) {
  const struct {
    const char* what;
    bool line_source;
    std::string in, out;
  } cases[] = {
      {"each field one blank past the widest before it", true,
       "[generale]\r\n[curve]\r\ncurvas1,  1350,  150\r\ncurvad3,12150,100\r\n",
       "[generale]\r\n[curve]\r\ncurvas1, 1350,  150\r\ncurvad3, 12150, 100\r\n"},
      {"each block on its own", true,
       "[generale]\nlunghezza percorso,10000\n[curve]\ncurvas1,1350,150\n",
       "[generale]\nlunghezza percorso, 10000\n[curve]\ncurvas1, 1350, 150\n"},
      {"text before [generale] is not read, and stays", true,
       "curvas1,1,2\n[generale]\nsfondo uno,1\n",
       "curvas1,1,2\n[generale]\nsfondo uno, 1\n"},
      {"unknown rows, comments, dash and blank lines stay and do not end the block", true,
       "[generale]\n[curve]\ncurvas1,1,2\nnota,  a,b\n\n-- curvas1,  1,  2\n"
       "curvad12,100,3\n",
       "[generale]\n[curve]\ncurvas1,  1,   2\nnota,  a,b\n\n-- curvas1,  1,  2\n"
       "curvad12, 100, 3\n"},
      {"blanks inside a field and before a comma stay; tabs before a field go", false,
       "[generale]\norologio,\t19   59 55 \nstazione,0, 8,Roma  Termini  ,x\n"
       "numero vetture,15\n",
       "[generale]\norologio,       19   59 55 \nstazione,       0, 8, Roma  Termini  , "
       "x\n"
       "numero vetture, 15\n"},
      {"a blank last field after a final comma stays", false,
       "[generale]\nsabbia,1,  \nnumero vetture,   15,\n",
       "[generale]\nsabbia,         1,  \nnumero vetture, 15,\n"},
      {"line ends of every style, and no end at the last line", true,
       "[generale]\r\nsfondo uno,1\rsfondo due,  22\nsfondo tre,3",
       "[generale]\r\nsfondo uno, 1\rsfondo due, 22\nsfondo tre, 3"},
      {"a Windows-1252 letter is one column", false,
       "[generale]\n[vel_limite]\nvelocit\xe0,0,30\nvelocita,1000,95\n",
       "[generale]\n[vel_limite]\nvelocit\xe0, 0,    30\nvelocita, 1000, 95\n"},
      {"a decimal comma after the row's last field stays as written", true,
       "[generale]\n[pendenze]\npendenza,1250,-4,5\npendenza,100,-4, 5\n",
       "[generale]\n[pendenze]\npendenza, 1250, -4,5\npendenza, 100,  -4, 5\n"},
      {"a comment stays as written, even one holding a keyword", false,
       "[generale]\nsabbia,1\n# sabbia,  da rivedere\n  #  nota,a\nnumero vetture,15\n",
       "[generale]\nsabbia,         1\n# sabbia,  da rivedere\n  #  nota,a\n"
       "numero vetture, 15\n"},
      {"rows of the other document are not rows here", true,
       "[generale]\nnumero vetture,15\n", "[generale]\nnumero vetture,15\n"},
      {"nothing to do", false, "", ""},
  };
  // Each case is formatted twice, and the second pass must change nothing, so every expected
  // output is already a fixed point.
  for (const auto& c : cases) {
    const std::string once = aligned_columns(c.in, c.line_source);
    EXPECT_EQ(once, c.out) << c.what;
    EXPECT_EQ(aligned_columns(once, c.line_source), once) << c.what << " (twice)";
  }
}

// What a build of the pair makes, as build writes it.
std::string built_files(const std::string& line, const std::string& train) {
  opzioni_build o;
  o.sorgente_linea = "Vardelia_linea.txt";
  o.sorgente_treno = "Vardelia_Corvessa-.txt";
  // The record is made on the heap and used only through the pointer, because the state points
  // into it and it can be neither copied nor moved.
  auto c = std::make_unique<costruzione_in_memoria>();
  EXPECT_EQ(prepara_costruzione(o, *c), "");
  c->testo_linea = line;
  c->testo_treno = train;
  costruisci_testi(o, *c);
  EXPECT_EQ(c->esito.tipo, esito::fatto);
  // A nonzero salva_linea means the line plan file is built, so its image takes part in the
  // comparison.
  EXPECT_NE(c->st.salva_linea, 0);
  // The three images are joined with "|", so a difference in any one of them makes the strings
  // unequal.
  return immagine_tracciato(c->st.tracciato) + "|" + immagine_elementi(c->st.elementi) +
         "|" + immagine_percorso(c->st.percorso);
}

// Each test gets a fresh folder holding the built-in pair as the build writes it, with the same
// names built_files builds under.
class BuiltinPair : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario_state st;
    st.cartella = folder_.path();
    st.linea = identificativo_linea;
    st.treno = identificativo_treno;
    // ASSERT ends SetUp when a document fails to write, so no test runs on missing bytes.
    ASSERT_TRUE(dati_linea(st).ok());
    ASSERT_TRUE(dati_treno(st).ok());
    line_ = {"Vardelia_linea.txt", read_bytes(folder_.file("Vardelia_linea.txt"))};
    train_ = {"Vardelia_Corvessa-.txt",
              read_bytes(folder_.file("Vardelia_Corvessa-.txt"))};
    ASSERT_FALSE(line_.bytes.empty());
    ASSERT_FALSE(train_.bytes.empty());
  }
  temp_folder folder_;
  source_document line_, train_;
};

// The built-in documents are not aligned, so both must change, and the formatted pair must still
// build byte for byte what the original pair builds.
TEST_F(BuiltinPair, FormattedItBuildsTheSameBytesAndFormatsToItselfAgain) {
  const formatted_source l = format_source(line_, {train_});
  const formatted_source t = format_source(train_, {line_});
  ASSERT_EQ(l.refusal, "");
  ASSERT_EQ(t.refusal, "");
  EXPECT_TRUE(l.changed);
  EXPECT_TRUE(t.changed);
  EXPECT_EQ(built_files(l.bytes, t.bytes), built_files(line_.bytes, train_.bytes));
  // Same lines, same line ends.
  const auto count = [](const std::string& s, char c) {
    return std::count(s.begin(), s.end(), c);
  };
  // Equal counts of '\n' and '\r' show that no line was joined or split and that each line end
  // kept its style.
  EXPECT_EQ(count(l.bytes, '\n'), count(line_.bytes, '\n'));
  EXPECT_EQ(count(l.bytes, '\r'), count(line_.bytes, '\r'));

  // The formatted documents, each proven against the other, must format to themselves again
  // without a refusal.
  const formatted_source again =
      format_source({line_.path, l.bytes}, {{train_.path, t.bytes}});
  EXPECT_EQ(again.refusal, "");
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(again.bytes, l.bytes);
  // One station row as it reads now.
  EXPECT_NE(t.bytes.find("\r\nstazione, 3100,   28, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   "
                         "0,  0,  0,  Roma Tuscolana\r\n"),
            std::string::npos);
}

// Each edit stands for a change formatting might make, applied to whichever document holds the
// text, and the refusal must name the first thing that differs.
TEST_F(BuiltinPair, AChangeTheBuildWouldSeeIsRefusedWithWhatItChanges) {
  const struct {
    std::string from, to;
    const char* said;
  } cases[] = {
      {"curvas1,  1350,  150", "curvas1,  1350,  151", "the line plan file"},
      {"velocita,    1000,    95", "velocita,    1000,    90", "the track file"},
      {"Roma Tuscolana", "Roma Tuscolani", "the scenario file"},
      {"lunghezza percorso,    334000", "lunghezza percorso,    -3",
       "whether the pair builds"},
      // The same warning, a line further down.
      {"pendenza,  1250,   -4,5", "\r\npendenza,  1250,   -4,5",
       "the findings ('decimal-comma' at line 188 of 'Vardelia_linea.txt' would go"},
  };
  for (const auto& c : cases) {
    const bool in_line = line_.bytes.find(c.from) != std::string::npos;
    source_document doc = in_line ? line_ : train_;
    std::string changed = doc.bytes;
    ASSERT_NE(changed.find(c.from), std::string::npos) << c.from;
    changed.replace(changed.find(c.from), c.from.size(), c.to);
    const std::string why = build_unchanged(doc, changed, {in_line ? train_ : line_});
    EXPECT_NE(why.find("formatting would change " + std::string(c.said)),
              std::string::npos)
        << c.from << ": " << why;
  }
  // Unchanged bytes build the same, so no refusal is given.
  EXPECT_EQ(build_unchanged(line_, line_.bytes, {train_}), "");
}

TEST(FormatSource, WithoutAPartnerOnlyAFormattedDocumentPasses) {
  // The "_linea.txt" name makes this a line source, so with no partner the refusal asks for a
  // train source.
  const source_document untidy{"L_linea.txt", "[generale]\nsfondo uno,1\n"};
  const formatted_source f = format_source(untidy, {});
  EXPECT_FALSE(f.changed);
  EXPECT_EQ(f.bytes, untidy.bytes);
  EXPECT_NE(f.refusal.find("no train source of its line"), std::string::npos);

  const source_document tidy{"L_linea.txt", "[generale]\nsfondo uno, 1\n"};
  // A document that is already aligned returns before any build is tried, so it passes with no
  // partner.
  EXPECT_EQ(format_source(tidy, {}).refusal, "");
  EXPECT_FALSE(format_source(tidy, {}).changed);
}

}  // namespace
