// The line half of the reader, driven through memorizza_dati over small
// line sources.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenario/codici.h"
#include "support/source_fixture.h"

namespace {

// 10000 m: cells 0..340 (17000 / 50), polyline metres 0..17000.
constexpr int ultima = 340;

// A route of L metres gives a track of L + 7000 metres and numero_celle = (L + 7000) / 50 rounded,
// with the cell vector one longer. The last row shows ties going to even: 25 gives 7025 / 50 =
// 140.5 -> 140 and 75 gives 7075 / 50 = 141.5 -> 142. An empty length of 0 still gives 140 cells.
TEST(LineSource, RouteLengthSizesTrackAndPolyline) {
  struct {
    int32_t lunghezza, ultima_cella;
  } casi[] = {
      {334000, 6820}, {10000, 340}, {0, 140}, {25, 140}, {75, 142}};  // halves to even
  for (const auto& c : casi) {
    sorgenti s;
    s.scenario({}, {}, c.lunghezza);
    s.leggi();
    EXPECT_EQ(s.st.codice_errore, 0);
    // The length row writes its value into fine of slot 84.
    EXPECT_EQ(s.st.elementi[84].fine, c.lunghezza);
    EXPECT_EQ(s.st.lunghezza_tracciato, c.lunghezza + 7000);
    EXPECT_EQ(s.st.numero_celle, c.ultima_cella) << c.lunghezza;
    EXPECT_EQ(s.st.percorso.size(), static_cast<size_t>(c.ultima_cella) + 1);
    // With the polyline kept, its last metre equals the track length.
    EXPECT_EQ(s.st.tracciato.ultimo, c.lunghezza + 7000);
    EXPECT_FALSE(s.resta_linea());
    EXPECT_FALSE(s.resta_treno());
  }
}

// The three progressive rows land in slots 81 (tre), 82 (due) and 83 (uno), in reverse of their
// names. The three background rows share slot 85, and the repetition row fills slot 86.
TEST(LineSource, HeaderRowsFillTheReservedSlots) {
  sorgenti s;
  s.linea({"[generale]", "lunghezza percorso,    334000",
           "progressiva chilometrica uno,    31100,    3050,    0",
           "progressiva chilometrica due,    284500,    -284500,    0",
           "progressiva chilometrica tre,    315950,    412050,    1", "sfondo uno,    1",
           "sfondo due,    2", "sfondo tre,    3",
           "ripetizione segnali 9 codici,    8000,    330700", "[curve]", "[fine]"});
  s.treno({"[generale]", "[fine]"});
  s.leggi();
  const auto& el = s.st.elementi;
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(el[81].inizio, 315950);
  EXPECT_EQ(el[81].fine, 412150);
  EXPECT_EQ(el[81].progressiva, 1);
  EXPECT_EQ(el[82].inizio, 284500);
  EXPECT_EQ(el[82].fine, -284500);
  EXPECT_EQ(el[83].inizio, 31100);
  EXPECT_EQ(el[83].fine, 3050);
  EXPECT_EQ(el[85].inizio, 1);
  EXPECT_EQ(el[85].progressiva, 2) << "background two";
  EXPECT_EQ(el[85].fine, 3) << "background three";
  EXPECT_EQ(el[85].nome, "Vardelia");
  EXPECT_EQ(el[86].inizio, 8000);
  EXPECT_EQ(el[86].fine, 330700);
  EXPECT_EQ(el[86].progressiva, 9);
  EXPECT_EQ(el[86].nome, "Corvessa");
}

// The keyword is searched for "4" before "9", so "49 codici" counts as 4. An end of 0 forces the
// count to 0 whatever the keyword says. The start and end must both be multiples of 50, or the
// reading is abandoned.
TEST(LineSource, RepetitionRowsCountTheirCodes) {
  struct {
    const char* riga;
    int32_t codici;
  } casi[] = {{"ripetizione segnali 9 codici,    8000,    330700", 9},
              {"ripetizione segnali 4 codici,    8000,    330700", 4},
              {"ripetizione segnali 49 codici,    8000,    330700", 4},
              {"ripetizione segnali 9 codici,    8000,    0", 0}};
  for (const auto& c : casi) {
    sorgenti s;
    s.linea({"[generale]", "lunghezza percorso, 10000", c.riga, "[fine]"});
    s.treno({"[generale]", "[fine]"});
    s.leggi();
    EXPECT_EQ(s.st.codice_errore, 0) << c.riga;
    EXPECT_EQ(s.st.elementi[86].progressiva, c.codici) << c.riga;
  }
}

// Header keywords differ in how they match. The route length row is matched ignoring case, while
// "progressiva" and "sfondo" must match exactly, so those rows are passed over. Body keywords such
// as PENDENZA ignore case, and the gradient 3 is stored as 3 + 100 = 103.
TEST(LineSource, KeywordCaseRules) {
  sorgenti s;
  s.linea({"[generale]", "LUNGHEZZA PERCORSO, 10000",
           "Progressiva chilometrica uno, 100, 200, 0", "SFONDO UNO, 4", "sfondo due, 5",
           "[curve]", "PENDENZA, 0, 3", "[fine]"});
  s.treno({"[generale]", "[fine]"});
  s.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(s.st.numero_celle, ultima) << "route length in capitals is recognised";
  EXPECT_EQ(s.st.elementi[81].inizio, 0) << "Progressiva with a capital is not";
  EXPECT_EQ(s.st.elementi[85].inizio, 0) << "SFONDO in capitals is not";
  EXPECT_EQ(s.st.elementi[85].progressiva, 5);
  EXPECT_EQ(s.c(0).pendenza, 103) << "body keywords ignore case";
}

// The row at 600 m starts at cell 600 / 50 = 12 and stores -11 + 100 = 89. The last gradient is
// carried up to cell ultima - 3 = 337, and cells 338..340 keep 0.
TEST(LineSource, GradientsFillTheCellsUpToTheLastButTwo) {
  sorgenti s;
  s.scenario({"pendenza,  0,   0", "pendenza,  600,   -11"});
  s.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  for (int i = 0; i <= ultima; ++i) {
    const int atteso = i < 12 ? 100 : i <= ultima - 3 ? 89 : 0;
    EXPECT_EQ(s.c(i).pendenza, atteso) << i;
  }
}

// "-4,5" stores -4 (96) from 1250 m, cell 25, up to the row at 1450 m, cell 29. The stray "5"
// token matches no keyword and raises no error.
TEST(LineSource, DecimalCommaGivesTheWholePartAndAStrayToken) {
  sorgenti s;
  s.scenario({"pendenza,  0,   0", "pendenza,  600,   -11", "pendenza,  1200,   0",
              "pendenza,  1250,   -4,5", "pendenza,  1450,   0"});
  s.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(s.c(24).pendenza, 100);
  EXPECT_EQ(s.c(25).pendenza, 96);
  EXPECT_EQ(s.c(28).pendenza, 96);
  EXPECT_EQ(s.c(29).pendenza, 100);
}

// Rows at 1010 m and 1020 m both fall in cell 20 (20.2 and 20.4). The expectations show the third
// row's value starting one cell on, at 21, and running to 39, until the row at 2000 m takes cell
// 40.
TEST(LineSource, GradientRowsInOneCellAdvanceTheCursorByOne) {
  sorgenti s;
  // 1010 and 1020 both round to cell 20: the second row still writes cell 20.
  s.scenario(
      {"pendenza, 0, 1", "pendenza, 1010, 2", "pendenza, 1020, 3", "pendenza, 2000, 4"});
  s.leggi();
  EXPECT_EQ(s.c(19).pendenza, 101);
  EXPECT_EQ(s.c(20).pendenza, 102);
  EXPECT_EQ(s.c(21).pendenza, 103);
  EXPECT_EQ(s.c(39).pendenza, 103);
  EXPECT_EQ(s.c(40).pendenza, 104);
}

// Only the low eight bits of gradient + 100 are kept. 200 + 100 = 300 becomes 300 - 256 = 44, and
// -150 + 100 = -50 becomes 256 - 50 = 206, starting at 100 / 50 = cell 2.
TEST(LineSource, GradientKeepsItsLowEightBits) {
  sorgenti s;
  s.scenario({"pendenza, 0, 200", "pendenza, 100, -150"});
  s.leggi();
  EXPECT_EQ(s.c(0).pendenza, 44);   // 300
  EXPECT_EQ(s.c(2).pendenza, 206);  // -50
}

// A sign goes to cell p / 50 + 1 rounded, while a gradient goes to p / 50. The clash is recorded
// as cartello_occupato, with the second sign's metres as the error position.
TEST(LineSource, HalfCellsRoundToTheEvenCell) {
  sorgenti s;
  // 1025 / 50 = 20.5 -> 20 and 1075 / 50 = 21.5 -> 22; a sign at 1025 m
  // takes cell 22 (21.5), so one at 1075 m (22.5) finds it taken.
  s.scenario({"pendenza, 1025, 1", "pendenza, 1075, 2", "cartello_indicatore, 1025, (A)",
              "cartello_indicatore, 1075, (B)"});
  s.leggi();
  EXPECT_EQ(s.c(19).pendenza, 100);
  EXPECT_EQ(s.c(20).pendenza, 101);
  EXPECT_EQ(s.c(21).pendenza, 101);
  EXPECT_EQ(s.c(22).codice, codice_cella::cartello_indicatore);
  EXPECT_EQ(s.st.codice_errore, codice::cartello_occupato);
  EXPECT_EQ(s.st.posizione_errore, 1075);
}

// The polyline points as written: x and y of metre m and their tags.
double px(const tracciato_t& t, int m) { return t.valore[t.indice(m, 0)]; }
double py(const tracciato_t& t, int m) { return t.valore[t.indice(m, 1)]; }
// k picks the coordinate: 0 for x, 1 for y. Each coordinate of a point carries its own tag.
uint8_t tag(const tracciato_t& t, int m, int k) { return t.tipo[t.indice(m, k)]; }

// Without curves the final fill lays points up to track length - 2 = 16998, with x = 0 and y = m.
// Metres 0 and 1 are tagged intero and the rest reale.
TEST(LineSource, AStraightLineRunsAlongYAndLeavesTheLastTwoPointsEmpty) {
  sorgenti s;
  s.scenario({});
  s.leggi();
  const tracciato_t p = punti_del_tracciato(s.st.tracciato);
  EXPECT_EQ(tag(p, 0, 0), tracciato_t::intero);
  EXPECT_EQ(tag(p, 1, 1), tracciato_t::intero);
  EXPECT_EQ(py(p, 1), 1.0);
  for (int m = 2; m <= 16998; ++m) {
    ASSERT_EQ(tag(p, m, 0), tracciato_t::reale) << m;
    ASSERT_EQ(px(p, m), 0.0) << m;
    ASSERT_EQ(py(p, m), m) << m;
  }
  for (int m : {16999, 17000}) {
    EXPECT_EQ(tag(p, m, 0), tracciato_t::vuoto);
    EXPECT_EQ(tag(p, m, 1), tracciato_t::vuoto);
  }
}

// The class is the first of the digits 1..6 found in the keyword, so "curvad61" is class 1
// (0.0001), and only exactly seven characters read as plain. An "s" in either case turns left and
// makes k negative, as "curvaS3" shows with -0.0004.
TEST(LineSource, CurvesTurnBySideAndClass) {
  struct {
    const char* riga;
    double k;
  } casi[] = {{"curvas1,  1350,  150", -0.0001},
              {"curvad6,  1350,  150", 0.003},
              {"curvaS3,  1350,  150", -0.0004},
              {"curvad61,  1350,  150", 0.0001}};
  for (const auto& c : casi) {
    sorgenti s;
    s.scenario({c.riga});
    s.leggi();
    ASSERT_EQ(s.st.codice_errore, 0) << c.riga;
    const tracciato_t p = punti_del_tracciato(s.st.tracciato);
    EXPECT_EQ(px(p, 1350), 0.0);
    EXPECT_EQ(py(p, 1350), 1350.0);
    // The first curved step bends the unit step (0, 1) by k.
    EXPECT_EQ(px(p, 1351), c.k) << c.riga;
    EXPECT_EQ(py(p, 1351), 1351.0);
    // Each curved step grows by sqrt(1 + k^2); the line then runs straight.
    const double lx = px(p, 1500) - px(p, 1499), ly = py(p, 1500) - py(p, 1499);
    // Over the 150 curved steps the step length grows by sqrt(1 + k^2) each time, that is (1 +
    // k^2)^75 in all.
    EXPECT_NEAR(std::hypot(lx, ly), std::pow(1 + c.k * c.k, 75.0), 1e-9);
    EXPECT_EQ(px(p, 1502) - px(p, 1501), px(p, 1501) - px(p, 1500));
    EXPECT_GT(std::fabs(px(p, 16998)), std::fabs(px(p, 1500)));
    // Past the curve the far end drifts to the side given by the sign of k.
    EXPECT_EQ(std::signbit(px(p, 16998)), c.k < 0);
  }
}

// After the first curve the laying cursor is past metre 1200. The second curve, 1100..1150, lies
// wholly behind it, so posa_punti lays nothing. It raises only an out-of-order warning, not an
// error code.
TEST(LineSource, OverlappingCurvesRunOnFromTheCursor) {
  sorgenti s;
  s.scenario({"curvad1, 1000, 200", "curvad1, 1100, 50"});
  s.leggi();
  sorgenti uno;
  uno.scenario({"curvad1, 1000, 200"});
  uno.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(punti_del_tracciato(s.st.tracciato).valore,
            punti_del_tracciato(uno.st.tracciato).valore)
      << "a curve behind the cursor lays nothing new";
}

// Where the laying of points ends: normally two metres before the end of
// the polyline; a curve may lay up to its last metre; past it the reading
// fails, and past metre 1,000,000 it ends with its own code, that metre
// laid. The file holds the points laid, the rest empty.
TEST(LineSource, CurvesLayUpToTheEndOfThePolylineOrTheLimit) {
  // Length 0 gives a polyline ending at metre 7000. 6000 + 998 leaves the final fill to stop at
  // 6998 (posati 6999), and 6000 + 1000 lays through 7000 (posati 7001). A curve ending at 8000
  // runs out of polyline and fails. With 1000000 m, a curve ending exactly at metre 1,000,000 lays
  // that metre, which makes posati 1000001 and exceeds the limit, giving curva_errata.
  struct {
    int32_t lunghezza;
    const char* riga;
    int32_t codice, posati;
  } casi[] = {
      {0, "curvad1, 6000, 998", 0, 6999},
      {0, "curvad1, 6000, 1000", 0, 7001},  // the last two metres too
      {0, "curvad1, 6000, 2000", codice::errore_lettura, 7001},
      {1000000, "curvad1, 999000, 999", 0, 1006999},
      {1000000, "curvad1, 999000, 1000", codice::curva_errata, 1000001},
      {1000000, "curvad1, 999000, 5000", codice::curva_errata, 1000001},
  };
  for (const auto& c : casi) {
    sorgenti s;
    s.scenario({c.riga}, {}, c.lunghezza);
    s.leggi();
    EXPECT_EQ(s.st.codice_errore, c.codice) << c.riga;
    EXPECT_EQ(s.st.tracciato.posati, c.posati) << c.riga;
    const tracciato_t p = punti_del_tracciato(s.st.tracciato);
    EXPECT_EQ(tag(p, c.posati - 1, 1), tracciato_t::reale) << c.riga;
    // Only when posati lies inside the polyline is there a following point to check as empty.
    if (c.posati <= p.ultimo) {
      EXPECT_EQ(tag(p, c.posati, 0), tracciato_t::vuoto) << c.riga;
    }
  }
}

// Built with 0, no polyline is kept. Even the "curva" row with no class digit raises no error,
// while gradients are still read.
TEST(LineSource, WithoutTheLinePlanCurvesAreNotRead) {
  sorgenti s(0);
  s.scenario({"curvas1,  1350,  150", "curva,  2000,  100", "pendenza, 0, 2"});
  s.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_FALSE(s.st.tracciato.esiste());
  EXPECT_EQ(s.c(0).pendenza, 102);
}

// Signs take slots from 80 downward, and each sign's text is stored verbatim as the slot's name,
// inner blanks included. 7950 m gives cell 7950 / 50 + 1 = 160 and 8950 m gives cell 180. Slot 78
// stays unnamed.
TEST(LineSource, IndicatorSignsTakeSlotsFromEightyDown) {
  sorgenti s;
  s.scenario({"cartello_indicatore,  7950,   (Zona)(Cod )",
              "cartello_indicatore,  8950,   (  Cippo  )(Km 28+000)"});
  s.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(s.c(160).codice, codice_cella::cartello_indicatore);
  EXPECT_EQ(s.c(160).dato_a, 80);
  EXPECT_EQ(s.c(180).dato_a, 79);
  EXPECT_EQ(s.st.elementi[80].nome, "(Zona)(Cod )");
  EXPECT_EQ(s.st.elementi[79].nome, "(  Cippo  )(Km 28+000)");
  EXPECT_EQ(s.st.elementi[78].nome, "");
}

// The board's empty fields read as 0, and its row at 1000 m takes cell 1000 / 50 + 1 = 21. The
// mountain is counted once.
TEST(LineSource, MountainsAndSpeedBoardsReachTheCells) {
  sorgenti s;
  s.scenario({"montagna,   8750,  11150,  12",
              "indicatori_vmax,  1000,  90,  95,  100,  0,  ,  ,  ,  0"},
             {}, 20000);
  s.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(s.st.numero_montagne, 1);
  EXPECT_EQ(s.c(175).tipo_montagna, 2);
  EXPECT_EQ(s.c(178).codice, codice_cella::marcatore_montagna);
  EXPECT_EQ(s.c(21).codice, codice_cella::indicatori_v_max);
  EXPECT_EQ(s.c(21).dato_c, 2000);
}

// In the header, one token is examined and then up to ten more tokens holding "-" are skipped.
// With ten dash tokens, the tenth skip lands on "-lunghezza percorso", which is still read as a
// row. With eleven, "-10" is read, and the next round skips the length row, leaving no route and a
// reading error.
TEST(LineSource, TokensHoldingAMinusArePassedOverTenTimesInTheHeader) {
  for (int meno : {10, 11}) {
    std::vector<std::string> righe = {"[generale]"};
    for (int i = 0; i < meno; ++i)
      righe.push_back(std::string("-").append(std::to_string(i)));
    righe.push_back("-lunghezza percorso, 10000");
    righe.push_back("[fine]");
    sorgenti s;
    s.linea(righe);
    s.treno({"[generale]", "[fine]"});
    s.leggi();
    if (meno == 10) {
      EXPECT_EQ(s.st.codice_errore, 0);
      EXPECT_EQ(s.st.numero_celle, ultima);
    } else {
      EXPECT_EQ(s.st.codice_errore, codice::errore_lettura)
          << "the row was passed over: no track";
    }
  }
}

// The expectations show the body skipping at most two consecutive minus tokens: a third is read as
// a row. With only one ahead of it, the minus row itself is skipped, so 105 runs on past cell 10.
TEST(LineSource, TokensHoldingAMinusArePassedOverTwiceInTheBody) {
  sorgenti due;
  due.scenario({"pendenza, 0, 5", "-x", "-y", "-pendenza, 500, 6"});
  due.leggi();
  EXPECT_EQ(due.st.codice_errore, 0);
  EXPECT_EQ(due.c(9).pendenza, 105);
  EXPECT_EQ(due.c(10).pendenza, 106) << "the third token is read as a row";

  sorgenti uno;
  uno.scenario({"pendenza, 0, 5", "-x", "-pendenza, 500, 6"});
  uno.leggi();
  EXPECT_EQ(uno.st.codice_errore, 0);
  EXPECT_EQ(uno.c(10).pendenza, 105) << "the second token was passed over";
}

// A last line holding only a keyword, with no line break or fields after it, is never dispatched.
// A last line with fields is read, so cell 30 gets 107. No "[fine]" line is needed.
TEST(LineSource, TheLastLineIsNotInterpreted) {
  for (const char* ultima_riga :
       {"montagna", "cartello_indicatore", "pendenza, 500, 7"}) {
    sorgenti s;
    s.linea({"[generale]", "lunghezza percorso, 10000", "[curve]", "pendenza, 0, 3",
             ultima_riga});
    s.treno({"[generale]", "[fine]"});
    s.leggi();
    const bool solo_chiave = std::string(ultima_riga).find(',') == std::string::npos;
    EXPECT_EQ(s.st.codice_errore, 0) << ultima_riga;
    EXPECT_EQ(s.c(30).pendenza, solo_chiave ? 103 : 107) << ultima_riga;
  }
}

// Header rows placed after the first section line are not dispatched. Background and length stay
// as the header left them.
TEST(LineSource, HeaderRowsInTheBodyAreNotRead) {
  sorgenti s;
  s.scenario({"sfondo uno, 7", "lunghezza percorso, 500"});
  s.leggi();
  EXPECT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(s.st.elementi[85].inizio, 0);
  EXPECT_EQ(s.st.numero_celle, ultima);
}

// A 1000000 m route gives 1007000 / 50 = 20140 cells. The last gradient, at 3999 * 240 m, runs to
// cell 20137. Seventy signs use slots 80 down to 11. The final fill reaches metre 1006998, leaving
// metre 1006999 empty.
TEST(LineSource, ALongRouteWithThousandsOfRowsReadsWhole) {
  sorgenti s;
  std::vector<std::string> corpo;
  for (int i = 0; i < 4000; ++i) {
    corpo.push_back("pendenza,  " + std::to_string(i * 240) + ",   " +
                    std::to_string(i % 23 - 11));
  }
  for (int i = 0; i < 2000; ++i) {
    corpo.push_back("curva" + std::string(i % 2 ? "s" : "d") + std::to_string(i % 6 + 1) +
                    ",  " + std::to_string(1000 + i * 490) + ",  " +
                    std::to_string(50 + i % 7 * 50));
  }
  for (int i = 0; i < 70; ++i) {
    corpo.push_back("cartello_indicatore,  " + std::to_string(2025 + i * 13000) +
                    ",   (K" + std::to_string(i) + ")");
  }
  s.scenario(corpo, {}, 1000000);
  s.leggi();
  ASSERT_EQ(s.st.codice_errore, 0);
  EXPECT_EQ(s.st.numero_celle, 20140);
  EXPECT_EQ(s.c(20137).pendenza, 100 + 3999 % 23 - 11);
  EXPECT_EQ(s.c(20138).pendenza, 0);
  EXPECT_EQ(s.st.elementi[11].nome, "(K69)");
  const tracciato_t punti = punti_del_tracciato(s.st.tracciato);
  EXPECT_EQ(tag(punti, 1006998, 0), tracciato_t::reale);
  EXPECT_EQ(tag(punti, 1006999, 0), tracciato_t::vuoto);
}

}  // namespace
