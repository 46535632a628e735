// Nothing lost without an error: each mistake that would lose or change
// what the author wrote, with the build still succeeding, is one finding at
// the row where it happened, an error unless the author lowers it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reader/row_kinds.h"
#include "support/source_fixture.h"
#include "track/memorizza_percorso.h"

namespace {

struct posto {
  int riga = 0;
  std::string testo;
};

struct caso_perdita {
  const char* nome;
  std::string linea, treno;  // whole documents
  reperto_id id;
  documento doc;
  posto dove;
  posto nota;  // the row it ran into, where there is one
};

void PrintTo(const caso_perdita& c, std::ostream* os) { *os << c.nome; }

const std::string linea_pulita =
    "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\npendenza, 0, 2\r\n[fine]\r\n";
const std::string stazione_a =
    "stazione, 3100, 22, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Roma";
const std::string stazione_b =
    "stazione, 5100, 22, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Ostia";

std::string treno_con(const std::string& righe) {
  return "[generale]\r\nvelocita, 0, 100\r\n" + righe + "\r\n[fine]\r\n";
}

class Perdita : public ::testing::TestWithParam<caso_perdita> {};

TEST_P(Perdita, IsOneErrorAtItsRow) {
  const caso_perdita& c = GetParam();
  sorgenti s;
  s.linea_grezza(c.linea);
  s.treno_grezzo(c.treno);
  ASSERT_EQ(memorizza_percorso(s.st, s.da_leggere(), 1).tipo, esito::fatto)
      << "the build itself goes through";
  ASSERT_EQ(s.reperti.size(), 1u)
      << "one cause, one finding: " << descrivi(s.reperti.back().id).nome;
  const reperto& r = s.reperti[0];
  EXPECT_EQ(descrivi(r.id).nome, descrivi(c.id).nome);
  EXPECT_EQ(livello_predefinito(descrivi(r.id)), severity::error);
  EXPECT_EQ(r.dove.doc, c.doc);
  EXPECT_EQ(s.riga_di(r.dove), c.dove.riga);
  EXPECT_EQ(s.testo_di(r.dove), c.dove.testo);
  EXPECT_EQ(s.riga_di(r.origine), c.nota.riga);
  EXPECT_EQ(s.testo_di(r.origine), c.nota.testo);
}

const documento L = documento::linea;
const documento T = documento::treno;

INSTANTIATE_TEST_SUITE_P(
    EachLoss, Perdita,
    ::testing::Values(
        caso_perdita{"TrainSourceCutInsideAName",
                     linea_pulita,
                     "[generale]\r\nvelocita, 0, 100\r\n" + stazione_a.substr(0, 66),
                     reperto_id::senza_fine,
                     T,
                     {3, stazione_a.substr(0, 66)},
                     {}},
        caso_perdita{"TrainSourceCutAfterAKeyword",
                     linea_pulita,
                     "[generale]\r\nvelocita, 0, 100\r\nsegnale",
                     reperto_id::senza_fine,
                     T,
                     {3, "segnale"},
                     {}},
        caso_perdita{"LineSourceWithoutFine",
                     "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\npendenza, 0, "
                     "2\r\n  montagna, 2000, 2500, 2  \r\n\r\n",
                     treno_con(stazione_a),
                     reperto_id::senza_fine,
                     L,
                     {5, "montagna, 2000, 2500, 2"},
                     {}},
        caso_perdita{
            "StationWithoutItsName",
            linea_pulita,
            treno_con(stazione_a.substr(0, stazione_a.rfind(',')) + "\r\n" + stazione_b),
            reperto_id::testo_riga_dopo,
            T,
            {3, "stazione"},
            {4, "stazione"}},
        caso_perdita{"SignWithoutItsText",
                     "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n"
                     "cartello_indicatore, 7950\r\npendenza, 0, 2\r\n[fine]\r\n",
                     treno_con(stazione_a),
                     reperto_id::testo_riga_dopo,
                     L,
                     {4, "cartello_indicatore"},
                     {5, "pendenza"}},
        caso_perdita{
            "StationWithANumberTooMany",
            linea_pulita,
            treno_con("stazione, 3100, 22, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                      "0, 0, 0, Roma"),
            reperto_id::nome_numero,
            T,
            {3, "0"},
            {}},
        caso_perdita{"DescentStoredAsAClimb",
                     "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\npendenza, 0, "
                     "2\r\npendenza, 5000, -150\r\n[fine]\r\n",
                     treno_con(stazione_a),
                     reperto_id::valore_troncato,
                     L,
                     {5, "-150"},
                     {}}),
    [](const ::testing::TestParamInfo<caso_perdita>& i) { return i.param.nome; });

// Mistakes named as what they are, at their line: a block line or ";"
// between fields that the reader takes for a row's keyword, and two
// documents given in each other's place (its one finding stands for every
// row out of place).
TEST(Named, BlockLinesSeparatorsAndSwappedDocuments) {
  const std::string treno = treno_con(stazione_a);
  const struct {
    const char* nome;
    std::string linea, treno;
    reperto_id id;
    documento doc;
    int riga;
  } casi[] = {
      {"BlockLineReadAsARow",
       "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n[pendenza]\r\npendenza, "
       "0, 2\r\n[fine]\r\n",
       treno, reperto_id::blocco_letto, L, 4},
      {"Semicolons",
       "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\npendenza; 0; 2\r\n"
       "[fine]\r\n",
       treno, reperto_id::separatore, L, 4},
      {"SwappedDocuments", treno, linea_pulita, reperto_id::documenti_scambiati, L, 2},
  };
  for (const auto& c : casi) {
    sorgenti s;
    s.linea_grezza(c.linea);
    s.treno_grezzo(c.treno);
    memorizza_percorso(s.st, s.da_leggere(), 1);
    const auto r = std::find_if(s.reperti.begin(), s.reperti.end(),
                                [&](const reperto& r) { return r.id == c.id; });
    ASSERT_NE(r, s.reperti.end()) << c.nome;
    EXPECT_EQ(livello_predefinito(descrivi(r->id)), severity::error) << c.nome;
    EXPECT_EQ(r->dove.doc, c.doc) << c.nome;
    EXPECT_EQ(s.riga_di(r->dove), c.riga) << c.nome;
    EXPECT_TRUE(std::none_of(s.reperti.begin(), s.reperti.end(), [](const reperto& r) {
      return r.id == reperto_id::riga_fuori_posto;
    })) << c.nome;
  }
}

// A "#" line is a comment: no finding where the reader cannot take it for a
// row, in the header, in a body, after "[fine]", with a dash or a comma.
TEST(Comments, AreQuietWhereNoRowReadsThem) {
  sorgenti s;
  s.linea_grezza(
      "# Vardelia, drawn from the 1962 survey\r\n[generale]\r\n# header\r\n"
      "lunghezza percorso, 10000\r\n[curve]\r\n  # - bends to come\r\n"
      "pendenza, 0, 2\r\n#\r\n[fine]\r\n# last checked, in May\r\n");
  s.treno_grezzo(treno_con("# one station only, for now\r\n" + stazione_a));
  ASSERT_EQ(memorizza_percorso(s.st, s.da_leggere(), 1).tipo, esito::fatto);
  EXPECT_TRUE(s.reperti.empty()) << descrivi(s.reperti.front().id).nome;
}

// A comment that holds what the reader takes for a row is read as that row:
// an error by default at the comment, naming the row kind.
TEST(Comments, ReadAsARowAreAnError) {
  const struct {
    const char* nome;
    std::string linea, treno;
    documento doc;
    int riga;
    int tipo;  // an index of tipi_riga, -1 for a section line
  } casi[] = {
      {"KeywordInTheFirstField", linea_pulita,
       treno_con("# stazione provvisoria\r\n" + stazione_a), T, 3,
       static_cast<int>(riga_id::stazione)},
      {"KeywordAfterAComma", linea_pulita,
       treno_con("# note, sabbia, 100\r\n" + stazione_a), T, 3,
       static_cast<int>(riga_id::sabbia)},
      {"SectionLineInTheHeader",
       "[generale]\r\n# see [curve] below\r\nlunghezza percorso, 10000\r\n[curve]\r\n"
       "[fine]\r\n",
       treno_con(stazione_a), L, 2, -1},
  };
  for (const auto& c : casi) {
    sorgenti s;
    s.linea_grezza(c.linea);
    s.treno_grezzo(c.treno);
    memorizza_percorso(s.st, s.da_leggere(), 1);
    ASSERT_FALSE(s.reperti.empty()) << c.nome;
    const reperto& r = s.reperti[0];
    EXPECT_EQ(r.id, reperto_id::commento_letto) << c.nome;
    EXPECT_EQ(livello_predefinito(descrivi(r.id)), severity::error);
    EXPECT_EQ(r.dove.doc, c.doc) << c.nome;
    EXPECT_EQ(s.riga_di(r.dove), c.riga) << c.nome;
    EXPECT_EQ(r.tipo, c.tipo) << c.nome;
  }
}

}  // namespace
