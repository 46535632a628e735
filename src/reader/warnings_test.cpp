// Warnings and notes: each warning raised by a small document of its own, a
// clean document that raises none, and for each conflict of cells the note
// that points at the row that took the cell.
#include "reader/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/row_kinds.h"
#include "support/source_fixture.h"
#include "track/memorizza_percorso.h"

namespace {

using righe = std::vector<std::string>;

// A place expected in a finding: its document's line and the text it covers.
struct posto {
  // The document the place lies in; the default documento::nessuno stands for no document.
  documento doc = documento::nessuno;
  // The line number as sorgenti::riga_di reports it, counted from 1 in these cases.
  int riga = 0;
  // The exact text the finding covers, compared against sorgenti::testo_di, including blanks, tabs
  // or line-end bytes.
  std::string testo;
};

// One parameterised case: two whole documents and the single warning they must raise, with its
// place.
struct caso_avviso {
  const char* nome;
  std::string linea, treno;  // whole documents
  reperto_id id;
  posto dove;
};

// gtest uses this overload to print a parameter, so a failing case is shown by its name rather
// than by its full documents.
void PrintTo(const caso_avviso& c, std::ostream* os) { *os << c.nome; }

const std::string linea_pulita =
    "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\npendenza, 0, 2\r\n[fine]\r\n";
// The baseline train source, one row of each of three kinds. Each warning case replaces one of the
// two documents and keeps the other clean, so only the changed row can raise a finding.
const std::string treno_pulito =
    "[generale]\r\nvelocita, 0, 100\r\nsegnale, 1050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n"
    "stazione, 3100, 22, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, Roma\r\n[fine]\r\n";

std::string linea_con(const std::string& riga) {
  return "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n" + riga +
         "\r\n[fine]\r\n";
}
std::string treno_con(const std::string& riga) {
  return "[generale]\r\n" + riga + "\r\n[fine]\r\n";
}

// Keeps only findings whose described level is severity::warning, so notes and errors never count
// toward the one warning a case expects.
const std::vector<reperto> avvisi_di(sorgenti& s) {
  std::vector<reperto> out;
  for (const reperto& r : s.reperti) {
    if (descrivi(r.id).livello == severity::warning) out.push_back(r);
  }
  return out;
}

class Avviso : public ::testing::TestWithParam<caso_avviso> {};

// Checks each warning's effect in turn: the build still succeeds, no error code is set, and
// exactly one warning appears, at the expected document, line and text.
TEST_P(Avviso, IsRaisedWhereTheDocumentSaysSo) {
  const caso_avviso& c = GetParam();
  sorgenti s;
  s.linea_grezza(c.linea);
  s.treno_grezzo(c.treno);
  ASSERT_EQ(memorizza_percorso(s.st, s.da_leggere(), 1).tipo, esito::fatto);
  EXPECT_EQ(s.st.codice_errore, 0) << "a warning sets no status";
  const std::vector<reperto> avvisi = avvisi_di(s);
  // An ASSERT rather than an EXPECT, so that avvisi[0] below is only read when it exists.
  ASSERT_EQ(avvisi.size(), 1u);
  // The ids are compared through their described names, so a mismatch prints readable names.
  EXPECT_EQ(descrivi(avvisi[0].id).nome, descrivi(c.id).nome);
  EXPECT_EQ(avvisi[0].dove.doc, c.dove.doc);
  EXPECT_EQ(s.riga_di(avvisi[0].dove), c.dove.riga);
  EXPECT_EQ(s.testo_di(avvisi[0].dove), c.dove.testo);
}

const documento L = documento::linea;
const documento T = documento::treno;

INSTANTIATE_TEST_SUITE_P(
    OnePerWarning, Avviso,
    ::testing::Values(
        caso_avviso{"DecimalComma",
                    linea_con("pendenza,  1250,   -4,5"),
                    treno_pulito,
                    reperto_id::virgola_decimale,
                    {L, 4, "-4,5"}},
        caso_avviso{"ExtraFields",
                    linea_con("pendenza,  1250,   -4, 5"),
                    treno_pulito,
                    reperto_id::campi_in_piu,
                    {L, 4, "5"}},
        caso_avviso{"UnknownRow",
                    linea_con("pendolino, 1250, 4"),
                    treno_pulito,
                    reperto_id::riga_sconosciuta,
                    {L, 4, "pendolino"}},
        caso_avviso{"MisspeltKeyword",
                    linea_con("pendnza, 1250, 4"),
                    treno_pulito,
                    reperto_id::parola_quasi,
                    {L, 4, "pendnza"}},
        caso_avviso{"HeaderRowInTheBody",
                    linea_con("sfondo uno, 3"),
                    treno_pulito,
                    reperto_id::riga_fuori_posto,
                    {L, 4, "sfondo uno"}},
        caso_avviso{"LineRowInTheTrainSource",
                    linea_pulita,
                    treno_con("sabbia, 100\r\npendenza, 0, 2"),
                    reperto_id::riga_fuori_posto,
                    {T, 3, "pendenza"}},
        caso_avviso{
            "CapitalInAHeaderKeyword",
            "[generale]\r\nlunghezza percorso, 10000\r\nSfondo uno, 3\r\n[curve]\r\n"
            "[fine]\r\n",
            treno_pulito,
            reperto_id::maiuscole,
            {L, 3, "Sfondo uno"}},
        caso_avviso{"Tab",
                    linea_con("pendenza,\t0, 2"),
                    treno_pulito,
                    reperto_id::tabulazione,
                    {L, 4, "\t"}},
        caso_avviso{"LoneLineFeed",
                    "[generale]\r\nlunghezza percorso, 10000\n[curve]\r\n[fine]\r\n",
                    treno_pulito,
                    reperto_id::fine_riga_isolata,
                    {L, 2, "\n"}},
        caso_avviso{"TrailingBlanksInAName",
                    linea_con("cartello_indicatore, 7950, Km 8   "),
                    treno_pulito,
                    reperto_id::spazi_finali,
                    {L, 4, "   "}},
        caso_avviso{"LineAfterFine",
                    linea_pulita + "pendenza, 5000, 1\r\n",
                    treno_pulito,
                    reperto_id::dopo_fine,
                    {L, 6, "pendenza, 5000, 1"}},
        caso_avviso{"SpeedRowsOutOfOrder",
                    linea_pulita,
                    treno_con("velocita, 5000, 100\r\nvelocita, 3000, 60"),
                    reperto_id::fuori_ordine,
                    {T, 3, "3000"}},
        caso_avviso{"SignalTimeRaised",
                    linea_pulita,
                    treno_con("segnale, 1050, 2, 4, 1, 1, 0, 2, 2, 1, 1, 50"),
                    reperto_id::tempo_alzato,
                    {T, 2, "segnale"}},
        caso_avviso{"SignalTimeDropped",
                    linea_pulita,
                    treno_con("segnale, 1050, 1, 4, 1, 1, 0, 2, 2, 1, 1, 200"),
                    reperto_id::tempo_ignorato,
                    {T, 2, "segnale"}},
        caso_avviso{"AdhesionOver8Bits",
                    linea_pulita,
                    treno_con("aderenza, 0, 300"),
                    reperto_id::valore_troncato,
                    {T, 2, "300"}},
        caso_avviso{"SpeedOffTheGrid",
                    linea_pulita,
                    treno_con("velocita, 0, 97"),
                    reperto_id::velocita_arrotondata,
                    {T, 2, "97"}},
        caso_avviso{
            "FirstStationFlagCleared",
            linea_pulita,
            treno_con("stazione, 3100, 22, 400, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                      "Roma"),
            reperto_id::opzione_azzerata,
            {T, 2, "stazione"}},
        caso_avviso{
            "StopPointOverACodePoint",
            linea_pulita,
            treno_con("abbattimento, 3250, 270\r\n"
                      "stazione, 3100, 22, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                      "Roma"),
            reperto_id::sovrascritto,
            {T, 3, "stazione"}}),
    [](const ::testing::TestParamInfo<caso_avviso>& i) { return i.param.nome; });

// A curve's keyword: side and class as the build reads them, and a warning
// unless the keyword is "curva", "s" or "d" and one digit 1 to 6.
TEST(Avvisi, CurveKeywordsReadAsTheyAreBuilt) {
  // The keyword as written, whether a warning is expected, and the class and left flag the warning
  // must carry in valore and limite. For example, "curvasd2" warns with class 2 and left 1, while
  // "curvaS3 " with a trailing blank warns about nothing.
  const struct {
    const char* parola;
    bool avviso;
    int classe, sinistra;
  } casi[] = {
      {"curvas1", false, 0, 0}, {"CURVAD6", false, 0, 0}, {"curvaS3 ", false, 0, 0},
      {"curvaz1", true, 1, 0},  {"curva4", true, 4, 0},   {"curvad61", true, 1, 0},
      {"curvasd2", true, 2, 1}, {"xcurvas5", true, 5, 1},
  };
  for (const auto& c : casi) {
    sorgenti s;
    s.linea_grezza(linea_con(std::string(c.parola) + ", 1350, 150"));
    s.treno_grezzo(treno_pulito);
    ASSERT_EQ(memorizza_percorso(s.st, s.da_leggere(), 1).tipo, esito::fatto) << c.parola;
    const std::vector<reperto> avvisi = avvisi_di(s);
    // Zero warnings for keywords the build accepts as written; for the rest, exactly one.
    ASSERT_EQ(avvisi.size(), c.avviso ? 1u : 0u) << c.parola;
    if (!c.avviso) continue;
    EXPECT_EQ(avvisi[0].id, reperto_id::curva_letta_come) << c.parola;
    EXPECT_EQ(avvisi[0].valore, c.classe) << c.parola;
    EXPECT_EQ(avvisi[0].limite, c.sinistra) << c.parola;
    // The warning covers the keyword exactly as the author wrote it.
    EXPECT_EQ(s.testo_di(avvisi[0].dove), c.parola);
  }
}

// Stricter than the warning cases: s.reperti must be empty, so no note or error may appear either.
TEST(Avvisi, CleanDocumentsRaiseNone) {
  sorgenti s;
  s.linea_grezza(linea_pulita);
  s.treno_grezzo(treno_pulito);
  ASSERT_EQ(memorizza_percorso(s.st, s.da_leggere(), 1).tipo, esito::fatto);
  // gtest evaluates the streamed message only when the expectation fails, so front() is reached
  // only when a finding exists.
  EXPECT_TRUE(s.reperti.empty()) << descrivi(s.reperti.front().id).nome;
}

// parola_vicina returns an index into parole_chiave(), so indexing is done only on tokens known to
// match. "SEGNALLE" shows that capitals do not stop the match.
TEST(Avvisi, SuggestTheNearestKeyword) {
  EXPECT_EQ(parole_chiave()[parola_vicina("pendnza")].parola, "pendenza");
  EXPECT_EQ(parole_chiave()[parola_vicina("SEGNALLE")].parola, "segnale");
  EXPECT_EQ(parole_chiave()[parola_vicina("stazone")].parola, "stazione");
  // A token far from every keyword yields -1.
  EXPECT_EQ(parola_vicina("completely different"), -1);
}

// The typos authors make, in the first word of every keyword: two
// neighbouring letters swapped, a letter lost, a letter doubled, a key's
// neighbour struck. Each finds its keyword (a curve's either side).
TEST(Avvisi, TyposFindTheirKeyword) {
  // Three keyboard rows, concatenated. vicino returns the letter after c in this string, so 'e'
  // gives 'r' and 'm' wraps to 'q'; a character not in the string, such as a digit or '_', gives
  // 'x'.
  const std::string tastiera = "qwertyuiopasdfghjklzxcvbnm";
  const auto vicino = [&](char c) {
    const size_t i = tastiera.find(c);
    return i == std::string::npos ? 'x' : tastiera[i + 1 < tastiera.size() ? i + 1 : 0];
  };
  // Compares keywords by their first word, with trailing digits dropped and cut to five
  // characters. Both "curvas1" and "curvad1" thus become "curva", so a curve typo may find either
  // side.
  const auto prima_parola = [](std::string_view p) {
    p = p.substr(0, p.find(' '));
    while (!p.empty() && p.back() >= '0' && p.back() <= '9') p.remove_suffix(1);
    return std::string(p.substr(0, 5));
  };
  for (const parola_chiave_riga& k : parole_chiave()) {
    const std::string parola(k.parola);
    // Index of the last character of the keyword's first word. For "pendenza", fine is 7 and m is
    // 3.
    const size_t fine =
        parola.find(' ') == std::string::npos ? parola.size() - 1 : parola.find(' ') - 1;
    const size_t m = fine / 2;  // a letter inside the first word
    std::string scambio = parola, perdita = parola, doppio = parola, tasto = parola;
    // With m = 3, "pendenza" gives "penednza" (swap), "penenza" (loss), "penddenza" (doubled) and
    // "penfenza" ('d' struck as 'f').
    std::swap(scambio[m], scambio[m + 1]);
    perdita.erase(m, 1);
    doppio.insert(m, 1, parola[m]);
    tasto[m] = vicino(parola[m]);
    for (const std::string& refuso : {scambio, perdita, doppio, tasto}) {
      // Swapping two equal neighbouring letters leaves the word unchanged, which is no typo, so
      // that case is skipped.
      if (refuso == parola) continue;
      const int trovata = parola_vicina(refuso);
      // Each typo must find some keyword before its first word is compared, since indexing with -1
      // would be out of range.
      ASSERT_GE(trovata, 0) << refuso;
      EXPECT_EQ(prima_parola(parole_chiave()[trovata].parola), prima_parola(parola))
          << refuso;
    }
  }
  EXPECT_EQ(parole_chiave()[parola_vicina("segnael")].parola, "segnale");
  EXPECT_EQ(parole_chiave()[parola_vicina("curvs2")].parola.substr(0, 5), "curva");
  // The typo still finds its keyword with the rest of the row attached, even with ';' as the
  // separator.
  EXPECT_EQ(parole_chiave()[parola_vicina("pendnza; 4000; 12")].parola, "pendenza");
}

// A block line mistyped finds its block.
TEST(Avvisi, BlockTyposFindTheirBlock) {
  // Turns a miss into the text "none", so a failed comparison prints something readable instead of
  // indexing blocchi with -1.
  const auto nome = [](std::string_view b) {
    const int i = blocco_vicino(b);
    return i < 0 ? std::string_view("none") : blocchi[i].nome;
  };
  // A singular name, a transposition and a capital letter each still find their plural block.
  EXPECT_EQ(nome("[pendenza]"), "[pendenze]");
  EXPECT_EQ(nome("[segnlai]"), "[segnali]");
  EXPECT_EQ(nome("[Stazione]"), "[stazioni]");
  EXPECT_EQ(nome("[something else]"), "none");
}

// Each conflict of cells: its error, and the note at the row that took the
// cell first.
struct caso_nota {
  // One conflict case: the error expected last, and in `nota` the place its origine must point at,
  // which is the row that took the cell first.
  const char* nome;
  std::string linea, treno;
  reperto_id id;
  posto nota;
};

void PrintTo(const caso_nota& c, std::ostream* os) { *os << c.nome; }

class Nota : public ::testing::TestWithParam<caso_nota> {};

// The build's outcome is not checked here; only the last error and where its origine points.
TEST_P(Nota, PointsAtTheRowThatTookTheCell) {
  const caso_nota& c = GetParam();
  sorgenti s;
  s.linea_grezza(c.linea);
  s.treno_grezzo(c.treno);
  memorizza_percorso(s.st, s.da_leggere(), 1);
  const reperto* r = s.ultimo_errore();
  // A build that reported no error leaves nothing to inspect, so the test stops here.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(descrivi(r->id).nome, descrivi(c.id).nome);
  // The error's origine, not its dove, is checked: it must name the earlier row, which may lie in
  // the other document.
  EXPECT_EQ(r->origine.doc, c.nota.doc);
  EXPECT_EQ(s.riga_di(r->origine), c.nota.riga);
  EXPECT_EQ(s.testo_di(r->origine), c.nota.testo);
}

const std::string boards = "indicatori_vmax, 1000, 90, 95, 100, 0, , , , 0";
// A signal row like treno_pulito's, moved to position p. Its position decides which cell it
// conflicts on.
const std::string signal_at(int p) {
  return "segnale, " + std::to_string(p) + ", 2, 4, 1, 1, 0, 2, 2, 1, 1, 0";
}

INSTANTIATE_TEST_SUITE_P(
    EachConflict, Nota,
    ::testing::Values(
        caso_nota{"SignOnBoards",
                  linea_con(boards + "\r\ncartello_indicatore, 1000, X"),
                  treno_pulito,
                  reperto_id::cartello_occupato,
                  {L, 4, "indicatori_vmax"}},
        caso_nota{"BoardsOnBoards",
                  linea_con(boards + "\r\n" + boards),
                  treno_pulito,
                  reperto_id::indicatori_occupati,
                  {L, 4, "indicatori_vmax"}},
        caso_nota{"SignalOnBoards",
                  linea_con(boards),
                  treno_con(signal_at(1010)),
                  reperto_id::segnale_occupato,
                  {L, 4, "indicatori_vmax"}},
        caso_nota{"CodePointOnASignal",
                  linea_pulita,
                  treno_con(signal_at(1050) + "\r\nabbattimento, 1100, 270"),
                  reperto_id::abbattimento_occupato,
                  {T, 2, "segnale"}},
        caso_nota{
            "WarningBoardOnASignal",
            linea_pulita,
            treno_con(signal_at(1800) + "\r\nrallentamento, 3000, 60, 1000, 0, 1, 0"),
            reperto_id::avviso_occupato,
            {T, 2, "segnale"}},
        caso_nota{
            "StartBoardOnASignal",
            linea_pulita,
            treno_con(signal_at(3000) + "\r\nrallentamento, 3000, 60, 1000, 0, 1, 0"),
            reperto_id::inizio_occupato,
            {T, 2, "segnale"}},
        caso_nota{
            "EndBoardOnASignal",
            linea_pulita,
            treno_con(signal_at(4000) + "\r\nrallentamento, 3000, 60, 1000, 0, 1, 0"),
            reperto_id::fine_occupato,
            {T, 2, "segnale"}},
        caso_nota{
            "ApproachMarkOnACodePoint",
            linea_pulita,
            treno_con(
                "abbattimento, 1650, 270\r\nrallentamento, 3000, 60, 1000, 0, 1, 0"),
            reperto_id::preavvisi_occupati,
            {T, 2, "abbattimento"}},
        caso_nota{
            "NoRoomBeforeASignal",
            linea_con("indicatori_vmax, 1450, 90, 95, 100, 0, , , , 0\r\n"
                      "indicatori_vmax, 1400, 90, 95, 100, 0, , , , 0"),
            treno_con(signal_at(1500) + "\r\nrallentamento, 3000, 60, 500, 0, 0, 0"),
            reperto_id::codice_senza_posto_segnale,
            {L, 4, "indicatori_vmax"}},
        caso_nota{
            "NoRoomBeforeAStartBoard",
            linea_pulita,
            treno_con("abbattimento, 2800, 75\r\nabbattimento, 2750, 75\r\n"
                      "abbattimento, 2700, 75\r\nrallentamento, 3000, 60, 500, 0, 0, 0"),
            reperto_id::codice_senza_posto_finestra,
            {T, 2, "abbattimento"}},
        caso_nota{
            "NoRoomInsideASlowdown",
            linea_pulita,
            treno_con("abbattimento, 3450, 75\r\nabbattimento, 3400, 75\r\n"
                      "abbattimento, 3500, 75\r\nrallentamento, 3000, 60, 500, 0, 0, 0"),
            reperto_id::codice_senza_posto_interno,
            {T, 2, "abbattimento"}},
        caso_nota{"StationsTooClose",
                  linea_pulita,
                  treno_con("stazione,3100,22,400,0,0,0,0,0,0,0,0,0,0,0,0,0,A\r\n"
                            "stazione,3600,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,B"),
                  reperto_id::stazioni_vicine,
                  {T, 2, "stazione"}}),
    [](const ::testing::TestParamInfo<caso_nota>& i) { return i.param.nome; });

}  // namespace
