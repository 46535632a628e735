// The train sheet as written: its layout line by line, the kinds of table
// rows, and its agreement with the line and train sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "documents/documents.h"
#include "support/written_document.h"

namespace {

// These three heading lines open the table on every sheet, each 83 characters wide. testa_4 also
// stands alone as the closing rule of sheets 1 and 3.
const std::string testa_2 =
    " | Vel.| Vel.| Progr Km |  No |   Localita' di  Servizio   |     Orario     | Rec |";
const std::string testa_3 =
    " | Lim.|Marc.|          |  Rs |                            |                |     |";
const std::string testa_4 =
    " |_____|_____|__________|_____|____________________________|________________|_____|";

// One table row taken apart: the seven cells without their edges.
struct riga_tabella {
  // All seven cells keep their padding; callers strip it with spoglio.
  std::string vlim, vmarc, progr, nors, nome, orario, rec;
  // Cuts the row at fixed widths, starting after the leading " |" and skipping one border
  // character after each cell. For example, vlim spans columns 2 to 6, progr spans 14 to 23, nome
  // spans 31 to 58, orario spans 60 to 75 and rec spans 77 to 81, so a full row is 83 characters.
  static riga_tabella da(const std::string& r) {
    std::vector<std::string> c;
    size_t a = 2;  // after " |"
    for (size_t w : {5, 5, 10, 5, 28, 16, 5}) {
      c.push_back(r.substr(a, w));
      a += w + 1;
    }
    return {c[0], c[1], c[2], c[3], c[4], c[5], c[6]};
  }
};

// Trims pad from both ends. A string made only of pad, or an empty one, gives "". Only one pad
// character is removed per call, so mixed "_" and blank padding needs nested calls in the right
// order.
std::string spoglio(const std::string& s, char pad = ' ') {
  size_t a = s.find_first_not_of(pad);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(pad) - a + 1);
}

// A cell holding nothing but blanks (or the closing rule's "_").
bool vuota(const std::string& s) {
  // Also true for the empty string.
  return s.find_first_not_of(" _") == std::string::npos;
}

// "hh.mm" or "hh.mm.ss" as seconds after midnight.
long secondi(const std::string& t) {
  int h = 0, m = 0, s = 0;
  // A time without seconds reads two fields and leaves s at 0. For example, "20.04" gives 72240
  // and "19.59.50" gives 71990.
  int n = std::sscanf(t.c_str(), "%d.%d.%d", &h, &m, &s);
  EXPECT_GE(n, 2) << t;
  return h * 3600L + m * 60L + s;
}

// The five kinds of table row that classifica tells apart.
enum class tipo_riga { spaziatore, localita, cippo, punto, progressiva };

// The order of checks decides the kind. Any time makes a station (localita). With no name, a blank
// progressive column means a spacer, otherwise a row carrying only a kilometre. A name led by
// "Cippo Km " or "C.C. Km " is a kilometre post. Any other name is a point.
tipo_riga classifica(const riga_tabella& r) {
  std::string nome = spoglio(spoglio(r.nome, '_'));
  std::string orario = spoglio(spoglio(r.orario, '_'));
  if (!orario.empty()) return tipo_riga::localita;
  if (nome.empty())
    return vuota(r.progr) ? tipo_riga::spaziatore : tipo_riga::progressiva;
  if (inizia_con(nome, "Cippo Km ") || inizia_con(nome, "C.C. Km "))
    return tipo_riga::cippo;
  return tipo_riga::punto;
}

// Writes and rereads the sheet, the train source and the line source once for the whole suite. All
// tests share these three through the static pointers, which live until TearDownTestSuite.
class TrainSheetDocument : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scheda_ =
        new documento_scritto(scrivi_e_rileggi(dati_scheda, file_kind::train_sheet));
    treno_ = new documento_scritto(scrivi_e_rileggi(dati_treno, file_kind::train_source));
    linea_ = new documento_scritto(scrivi_e_rileggi(dati_linea, file_kind::line_source));
  }
  static void TearDownTestSuite() {
    delete scheda_;
    delete treno_;
    delete linea_;
  }
  static const std::vector<std::string>& righe() { return scheda_->righe; }
  // The table rows of the four sheets, in order.
  static std::vector<std::string> tabella() {
    std::vector<std::string> out;
    // The fixed line ranges of the four tables hold 31, 32, 31 and 32 rows, which is 126 in all.
    // This is the total that the kind counts below must add up to.
    for (auto [da, a] : {std::pair{16, 46}, {67, 98}, {117, 147}, {166, 197}}) {
      for (int i = da; i <= a; ++i) out.push_back(righe()[i]);
    }
    return out;
  }
  // The rows of the train source that begin with `chiave`.
  static std::vector<std::vector<std::string>> righe_treno(const std::string& chiave) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& r : treno_->righe) {
      if (inizia_con(r, chiave)) out.push_back(campi(r));
    }
    return out;
  }
  static documento_scritto* scheda_;
  static documento_scritto* treno_;
  static documento_scritto* linea_;
};
documento_scritto* TrainSheetDocument::scheda_ = nullptr;
documento_scritto* TrainSheetDocument::treno_ = nullptr;
documento_scritto* TrainSheetDocument::linea_ = nullptr;

TEST_F(TrainSheetDocument, FourSheetsLaidOutSlotBySlot) {
  // The sheet has 199 lines. Dotted separators stand between the sheets: 81 dots before sheet 2
  // and 72 before sheets 3 and 4.
  ASSERT_EQ(righe().size(), 199u);
  for (size_t i : {0, 1, 11, 48, 49, 51, 52, 62, 99, 100, 102, 112, 149, 151, 161, 198}) {
    EXPECT_EQ(righe()[i], "") << "line " << i;
  }
  EXPECT_EQ(righe()[50], std::string(81, '.'));
  EXPECT_EQ(righe()[101], std::string(72, '.'));
  EXPECT_EQ(righe()[150], std::string(72, '.'));

  // Each heading block is 14 lines long, so the tables start at 16, 67, 117 and 166, the same
  // starts that tabella() uses.
  const size_t testate[] = {2, 53, 103, 152};
  for (int n = 1; n <= 4; ++n) {
    const size_t h = testate[n - 1];
    const std::vector<std::string> blocco(righe().begin() + h, righe().begin() + h + 14);
    EXPECT_EQ(blocco[0],
              "  " + std::string(19, '_') + std::string(47, ' ') + std::string(14, '_'));
    EXPECT_EQ(blocco[1], " |" + std::string(19, ' ') + "|" + std::string(20, ' ') +
                             "SCHEDA " + std::to_string(n) + "/4" + std::string(15, ' ') +
                             "|" + std::string(14, ' ') + "|");
    // The train number may be any run of non-blanks. The category letter is B on sheets 1 to 3 and
    // C on sheet 4.
    EXPECT_TRUE(std::regex_match(
        blocco[2],
        std::regex(R"( \|   TRENO n\.  \S+ *\| {19}da: Roma Termini {10}\|    V160 )" +
                   std::string(n == 4 ? "C" : "B") + R"(    \|)")))
        << blocco[2];
    EXPECT_EQ(blocco[3].substr(0, 42),
              " |" + std::string(19, '_') + "|" + std::string(20, ' '));
    // The destination is written in full only on the first sheet and abbreviated on the others.
    EXPECT_EQ(spoglio(blocco[3].substr(42, 25)),
              n == 1 ? "a: Pisa Centrale" : "a: Pisa C.le");
    EXPECT_EQ(blocco[3].substr(67), "|     125%     |");
    EXPECT_EQ(blocco[4], std::string(67, ' ') + "|" + std::string(14, '_') + "|");
    // The first heading line has no closing border, so it is one character shorter than the next
    // four.
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(blocco[k].size(), k == 0 ? 82u : 83u);
    EXPECT_EQ(blocco[5],
              "  " + std::string(19, '_') + std::string(16, ' ') + std::string(19, '_'));
    EXPECT_EQ(blocco[6], " |  CLASSIFICAZIONE  |" + std::string(14, ' ') +
                             "|  MASSA BLOCCATA   |" + std::string(7, ' '));
    EXPECT_TRUE(std::regex_match(
        blocco[7], std::regex(R"( \| {8}[A-Z]{2} {9}\| {14}\|      800T {9}\|)")))
        << blocco[7];
    EXPECT_EQ(blocco[8], " |" + std::string(19, '_') + "|" + std::string(14, ' ') + "|" +
                             std::string(19, '_') + "|");
    EXPECT_EQ(blocco[9], "");
    EXPECT_EQ(blocco[10], "  " + std::string(80, '_'));
    EXPECT_EQ(blocco[11], testa_2);
    EXPECT_EQ(blocco[12], testa_3);
    EXPECT_EQ(blocco[13], testa_4);
  }
  // Sheets 2 and 4 have no separate rule. Their last table row (98 and 197) is itself drawn with
  // "_" fill, which is why that row counts as a table row.
  EXPECT_EQ(righe()[47], testa_4);   // sheet 1 closes with the rule
  EXPECT_EQ(righe()[148], testa_4);  // and so does sheet 3
  EXPECT_EQ(righe()[98],
            " |_____|_____|__156.000_|_____|Albinia_____________________|____ 21.02.30__ "
            "|_____|");
  // Sheet 4's last row closes its table too: no blank cell is left in it.
  EXPECT_EQ(righe()[197].substr(0, 14), " |_____|_____|");
  EXPECT_EQ(righe()[197].substr(76), "|_____|");
}

TEST_F(TrainSheetDocument, TableRowsAreOfTheFiveKindsInTheirCounts) {
  // The row format is the exact cell widths 5, 5, 10, 5, 28, 16 and 5, each followed by a border.
  const std::regex forma(R"( \|.{5}\|.{5}\|.{10}\|.{5}\|.{28}\|.{16}\|.{5}\|)");
  std::map<tipo_riga, int> conta;
  std::map<std::string, int> punti;
  for (const std::string& r : tabella()) {
    ASSERT_EQ(r.size(), 83u) << r;
    EXPECT_TRUE(std::regex_match(r, forma)) << r;
    riga_tabella t = riga_tabella::da(r);
    tipo_riga k = classifica(t);
    ++conta[k];
    if (k == tipo_riga::punto) ++punti[spoglio(spoglio(t.nome, '_'))];
    if (k == tipo_riga::progressiva) {
      // A row that carries only a progressive leaves the speed-limit and Rs cells blank.
      EXPECT_TRUE(vuota(t.vlim) && vuota(t.nors)) << r;
    }
  }
  // These counts add up to the 126 table rows: 39 + 46 + 27 + 10 + 4.
  EXPECT_EQ(conta[tipo_riga::spaziatore], 39);
  EXPECT_EQ(conta[tipo_riga::localita], 46);
  EXPECT_EQ(conta[tipo_riga::cippo], 27);
  EXPECT_EQ(conta[tipo_riga::punto], 10);
  EXPECT_EQ(conta[tipo_riga::progressiva], 4);
  int ponti = 0;
  for (const auto& [nome, n] : punti) {
    if (inizia_con(nome, "Ponte")) {
      ponti += n;
    } else {
      EXPECT_TRUE(nome == "Dev.U." || nome == "Dev.I." || nome == "Segn.Prot." ||
                  nome == "Segn.Avv.")
          << nome;
    }
  }
  EXPECT_EQ(ponti, 2);
  EXPECT_EQ(punti["Segn.Avv."], 1);

  // One verbatim row of each main kind: a spacer, a station with a recovery time, a kilometre post
  // carrying speeds, and the origin.
  for (const char* r : {" |     |     |          |     |                            |    "
                        "            |     |",
                        " |     |     |   41.000 |     |Torre in Pietra-Palidoro    |    "
                        " 20.07      | 0.5 |",
                        " | 140 | 135 |   14.000 | 120 |Cippo Km 14.000             |    "
                        "            |     |",
                        " |  30 |  30 |    0.000 |     |Roma Termini                |    "
                        "   19.59.50 |     |"}) {
    EXPECT_NE(std::find(righe().begin(), righe().end(), r), righe().end()) << r;
  }
  // A station whose progressive ends in "/" is followed by a row that holds only the new
  // progressive.
  auto it = std::find(righe().begin(), righe().end(),
                      " | 160 | 150 |   31.100/|     |Maccarese-Fregene           |     "
                      "20.04      |     |");
  ASSERT_NE(it, righe().end());
  EXPECT_EQ(*(it + 1),
            " |     |     |   34.150 |     |                            |                "
            "|     |");
  EXPECT_EQ(righe()[16].substr(0, 31), " |  30 |  30 |    0.000 |     |");
}

// Kilometric progressive of a route position by the line source's entries:
// from an entry's start on, position + offset (rising) or offset - position
// (falling); before the first entry, the position itself.
struct riferimento {
  // inizio is the route position where an entry applies and fine is the offset. A nonzero
  // decrescente makes the progressive fall as the position rises.
  long inizio, fine, decrescente;
};
// The last entry whose start passes the test wins, which relies on rif being sorted by inizio.
// With prima_del_cambio, an entry starting exactly at p is ignored, giving the old reference. For
// example, an entry {1000, 500, 0} at p = 1200 gives 1700, and {1000, 5000, 1} gives 3800.
long progressiva(const std::vector<riferimento>& rif, long p,
                 bool prima_del_cambio = false) {
  long v = p;
  for (const riferimento& r : rif) {
    if (r.inizio < p || (r.inizio == p && !prima_del_cambio)) {
      v = r.decrescente ? r.fine - p : p + r.fine;
    }
  }
  return v;
}

// Metres as "km.mmm". For example, 31100 gives "31.100" and 0 gives "0.000".
std::string km(long metri) {
  char b[32];
  std::snprintf(b, sizeof b, "%ld.%03ld", metri / 1000, metri % 1000);
  return b;
}

TEST_F(TrainSheetDocument, AgreesWithTheTrainAndLineSources) {
  std::vector<riferimento> rif;
  for (const std::string& r : linea_->righe) {
    if (inizia_con(r, "progressiva chilometrica")) {
      std::vector<std::string> f = campi(r);
      // Fields 1 to 3 of each line-source entry are its start, offset and direction flag. They are
      // sorted below because progressiva needs ascending starts.
      rif.push_back({numero(f[1]), numero(f[2]), numero(f[3])});
    }
  }
  std::sort(rif.begin(), rif.end(), [](const riferimento& a, const riferimento& b) {
    return a.inizio < b.inizio;
  });
  ASSERT_EQ(rif.size(), 3u);

  std::map<std::string, long> posizione;
  std::vector<std::string> stazioni;
  for (const auto& f : righe_treno("stazione,")) {
    // Field 17 is the station name after one leading blank, and field 1 is its route position in
    // metres.
    stazioni.push_back(f[17].substr(1));
    posizione[stazioni.back()] = numero(f[1]);
  }
  auto sta = righe_treno("stazione,");
  ASSERT_EQ(sta.size(), 45u);
  // The departure time is built as text from fields 14 to 16 of the first station and then
  // compared with the sheet's first row.
  const std::string partenza = spoglio(sta.front()[14]) + "." + spoglio(sta.front()[15]) +
                               "." + spoglio(sta.front()[16]);
  EXPECT_EQ(partenza, "19.59.50");
  EXPECT_EQ(secondi(spoglio(riga_tabella::da(righe()[16]).orario)),
            19 * 3600 + 59 * 60 + 50);
  const riga_tabella arrivo = riga_tabella::da(righe()[197]);
  EXPECT_EQ(spoglio(spoglio(arrivo.nome, '_')), stazioni.back());
  // The closing row of sheet 4 is the arrival. Its name and time must match the last station of
  // the train source.
  EXPECT_EQ(secondi(spoglio(spoglio(arrivo.orario), '_')),
            numero(sta.back()[14]) * 3600 + numero(sta.back()[15]) * 60 +
                numero(sta.back()[16]));
  // The braking percentage keeps its padding, as written in the source's row.
  EXPECT_EQ(righe_treno("percentuale massa frenata")[0][1], "    125");

  // Stations in the same order, at the progressive of their position; a "/"
  // row shows the old reference and the next row the new one.
  std::vector<std::string> in_scheda;
  std::vector<std::string> tab = tabella();
  std::vector<long> limiti;
  for (size_t i = 0; i < tab.size(); ++i) {
    riga_tabella t = riga_tabella::da(tab[i]);
    std::string nome = spoglio(spoglio(t.nome, '_'));
    std::string progr = spoglio(spoglio(t.progr, '_'));
    // Only rows with a speed limit add to limiti, and their marcia speed may not exceed that
    // limit.
    if (!vuota(t.vlim)) {
      limiti.push_back(numero(spoglio(t.vlim)));
      EXPECT_LE(numero(spoglio(t.vmarc)), limiti.back()) << tab[i];
    }
    if (classifica(t) == tipo_riga::cippo) {
      // A kilometre post's name ends with the same kilometre shown in its progressive cell.
      EXPECT_EQ(nome.substr(nome.find("Km ") + 3), progr) << tab[i];
    }
    // There are 46 station rows but 45 source stations, so rows whose name the source lacks are
    // skipped here.
    if (classifica(t) != tipo_riga::localita || !posizione.count(nome)) continue;
    in_scheda.push_back(nome);
    long p = posizione[nome];
    // On a "/" row the progressive is the value before the change at that position, and the next
    // row holds the value after it.
    if (progr.back() == '/') {
      EXPECT_EQ(progr, km(progressiva(rif, p, true)) + "/") << nome;
      std::string nuovo = spoglio(riga_tabella::da(tab[i + 1]).progr);
      EXPECT_EQ(nuovo, km(progressiva(rif, p))) << nome;
    } else {
      EXPECT_EQ(progr, km(progressiva(rif, p))) << nome;
    }
  }
  // The sheet names every source station, in the source's order.
  EXPECT_EQ(in_scheda, stazioni);

  // Every line speed of the train source, in order, and nothing else.
  std::vector<long> velocita;
  for (const auto& f : righe_treno("velocit")) velocita.push_back(numero(f[2]));
  // The sheet's speed limits, in order, are exactly the source's speed rows.
  EXPECT_EQ(limiti, velocita);
}

// Minimum running time between two positions at the line speeds.
double tempo_minimo(const std::vector<std::pair<long, long>>& vel, long da, long a) {
  // Each speed holds from its start to the next start, and the last one holds up to a. Every
  // stretch is clipped to [da, a] and timed at km/h ÷ 3.6 metres per second. For example, with
  // {0,36} and {1000,72}, going from 500 to 2000 gives 50 s + 50 s = 100 s.
  double t = 0;
  for (size_t i = 0; i < vel.size(); ++i) {
    long inizio = std::max(da, vel[i].first);
    long fine = std::min(a, i + 1 < vel.size() ? vel[i + 1].first : a);
    if (fine > inizio) t += (fine - inizio) / (vel[i].second / 3.6);
  }
  return t;
}

// Times rise along the sheet, and from Maccarese-Fregene on no two stations
// are closer in time than the line speeds allow. (The origin's 19.59.50 and
// Maccarese-Fregene's 20.04 are both fixed texts of the scenario; no train
// covers those 31.1 km in 250 s, so that first stretch is left out.)
TEST_F(TrainSheetDocument, TimesAreOnesATrainCouldKeep) {
  std::vector<std::pair<long, long>> vel;
  for (const auto& f : righe_treno("velocit"))
    vel.emplace_back(numero(f[1]), numero(f[2]));
  std::map<std::string, long> posizione;
  for (const auto& f : righe_treno("stazione,"))
    posizione[f[17].substr(1)] = numero(f[1]);

  std::vector<std::pair<std::string, long>> orari;
  for (const std::string& r : tabella()) {
    riga_tabella t = riga_tabella::da(r);
    if (classifica(t) != tipo_riga::localita) continue;
    // Blanks are stripped first, then the "_" fill of a closing row, then the blank left between
    // the fill and the time.
    orari.emplace_back(spoglio(spoglio(t.nome, '_')),
                       secondi(spoglio(spoglio(spoglio(t.orario), '_'))));
  }
  ASSERT_EQ(orari.size(), 46u);
  bool da_controllare = false;
  const std::pair<std::string, long>* precedente = nullptr;
  for (size_t i = 0; i < orari.size(); ++i) {
    if (i > 0) {
      // Times rise strictly across all 46 station rows, including those the source does not list.
      EXPECT_GT(orari[i].second, orari[i - 1].second) << orari[i].first;
    }
    if (!posizione.count(orari[i].first)) continue;
    if (orari[i].first == "Maccarese-Fregene") da_controllare = true;
    // At Maccarese-Fregene the previous source station is Roma Aurelia, so the first pair timed is
    // Maccarese-Fregene to the next station.
    if (da_controllare && precedente && precedente->first != "Roma Aurelia") {
      double minimo =
          tempo_minimo(vel, posizione[precedente->first], posizione[orari[i].first]);
      EXPECT_GE(orari[i].second - precedente->second, minimo)
          << precedente->first << " to " << orari[i].first;
    }
    // precedente moves only on source stations, so minimum times are computed between consecutive
    // source stations.
    precedente = &orari[i];
  }
}

}  // namespace
