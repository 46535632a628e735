/*
 * Tests drive live_session the way the server does: prepare once, then refresh with rising version
 * numbers, writing or renaming the documents in a temporary folder between calls and checking
 * which outcome each refresh reports. The first test follows one session through an unchanged
 * save, a change, a document gone and back. The second compares every page a long-lived session
 * makes with the page a new session makes from the same files, so state kept between refreshes
 * cannot change the output. The third shows option errors come from prepare alone.
 */
#include "tool/serve/live_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_folder.h"
#include "tool/session/in_memory_build.h"

namespace {

const std::string linea =
    "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\n[fine]\r\n";
const std::string treno =
    "[generale]\r\nstazione,1000,22,200,0,0,0,0,0,0,0,0,0,0,0,0,0,A\r\n"
    "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n[fine]\r\n";

// Reading, a save that changes nothing, a change, a document gone and
// back: what the page is told each time.
TEST(LiveSession, BuildsAgainOnlyWhenTheDocumentsChange) {
  temp_folder d;
  write_bytes(d.file("L_linea.txt"), linea);
  write_bytes(d.file("L_T-.txt"), treno);
  opzioni_build o;
  o.sorgente_linea = d.file("L_linea.txt");
  o.sorgente_treno = d.file("L_T-.txt");
  live_session s;
  ASSERT_EQ(s.prepare(o), "");

  // No build exists yet, so the first refresh always rebuilds, and its version, 1, is written into
  // the page's body.
  ASSERT_EQ(s.refresh(1), live_session::outcome::rebuilt);
  EXPECT_NE(s.page().find("<body data-dal-vivo=\"1\">"), std::string::npos);
  EXPECT_FALSE(s.build().errori());
  EXPECT_TRUE(s.build().reperti.empty());
  // Identical bytes give `same` and no new page, so the page keeps version 1 although version 2
  // was asked for.
  EXPECT_EQ(s.refresh(2), live_session::outcome::same);
  EXPECT_EQ(s.page_version(), 1u);

  // The signal row copied: the same cell taken twice.
  const std::string copia = "segnale, 1500, 2, 4, 1, 1, 0, 2, 2, 1, 1, 0\r\n";
  std::string doppio = treno;
  // The copy goes before "[fine]" so that it is read as a second signal row in the same cell.
  doppio.insert(doppio.find("[fine]"), copia);
  write_bytes(d.file("L_T-.txt"), doppio);
  ASSERT_EQ(s.refresh(3), live_session::outcome::rebuilt);
  EXPECT_EQ(s.page_version(), 3u);
  EXPECT_NE(s.page().find("signal-cell-taken"), std::string::npos);
  EXPECT_TRUE(s.build().errori());

  // Renaming the line document away makes the read fail without touching the train document.
  std::rename(d.file("L_linea.txt").c_str(), d.file("away.txt").c_str());
  ASSERT_EQ(s.refresh(4), live_session::outcome::unreadable);
  EXPECT_NE(s.problem().find("cannot open '" + d.file("L_linea.txt") + "'"),
            std::string::npos)
      << s.problem();
  EXPECT_EQ(s.page_version(), 3u) << "the last page stays";

  std::rename(d.file("away.txt").c_str(), d.file("L_linea.txt").c_str());
  // The texts match the last build, so nothing is rebuilt; `readable` rather than `same` because
  // the refresh before it was unreadable.
  EXPECT_EQ(s.refresh(5), live_session::outcome::readable);
  EXPECT_EQ(s.problem(), "");
  EXPECT_EQ(s.page_version(), 3u);
}

// The plan's points and metres drawn are kept from one page to the next
// while the line's polyline stays: after every save, whether it changed the
// curves or only the train, the page is the one a session made afresh
// makes.
TEST(LiveSession, EveryPageIsThePageOfAFreshSession) {
  temp_folder d;
  opzioni_build o;
  o.sorgente_linea = d.file("L_linea.txt");
  o.sorgente_treno = d.file("L_T-.txt");
  const std::string curva =
      "[generale]\r\nlunghezza percorso, 10000\r\n[curve]\r\ncurvad1, 3000, "
      "800\r\n[fine]\r\n";
  std::string senza_segnale = treno;
  // Erases from "segnale" up to "[fine]", leaving the train with its station only.
  senza_segnale.erase(senza_segnale.find("segnale"),
                      senza_segnale.find("[fine]") - senza_segnale.find("segnale"));
  const struct {
    const char* what;
    const std::string& line;
    const std::string& train;
  } saves[] = {{"first", linea, treno},
               {"the train changed", linea, senza_segnale},
               {"a curve added", curva, senza_segnale},
               {"the train changed on the curve", curva, treno},
               {"the curve taken away", linea, treno}};
  live_session s;
  ASSERT_EQ(s.prepare(o), "");
  uint64_t version = 0;
  for (const auto& save : saves) {
    write_bytes(o.sorgente_linea, save.line);
    write_bytes(o.sorgente_treno, save.train);
    // Each save differs from the one before it, so every refresh has to rebuild.
    ASSERT_EQ(s.refresh(++version), live_session::outcome::rebuilt) << save.what;
    live_session fresh;
    ASSERT_EQ(fresh.prepare(o), "");
    ASSERT_EQ(fresh.refresh(version), live_session::outcome::rebuilt) << save.what;
    EXPECT_TRUE(s.page() == fresh.page()) << save.what;
  }
}

TEST(LiveSession, UsageErrorsBeforeAnythingIsRead) {
  opzioni_build o;
  o.sorgente_linea = "nowhere/X_linea.txt";
  o.sorgente_treno = "nowhere/X_T-.txt";
  // "no-such-warning" is read as -Wno- with the name "such-warning", which no warning has, so
  // prepare fails even though both paths lead nowhere.
  o.avvisi = {"no-such-warning"};
  live_session s;
  EXPECT_NE(s.prepare(o).find("no warning is called 'such-warning'"), std::string::npos);
}

}  // namespace
