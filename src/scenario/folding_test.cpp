// One cause, one error: rows beyond the track folded into one error at the
// route length.
#include "scenario/folding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const luogo lunghezza{documento::linea, 30, 2};

// Makes a beyond-the-track error whose row starts 10 bytes before its field, so a field at 400 has
// its row at 390.
reperto oltre(documento doc, uint32_t inizio, bool primo = false) {
  reperto r = nuovo_reperto(reperto_id::oltre_percorso, {doc, inizio, 4});
  r.riga = {doc, inizio - 10, 8};
  r.primo_errore = primo;
  return r;
}

TEST(BeyondTheTrack, ManyRowsFoldIntoOneErrorAtTheRouteLength) {
  std::vector<reperto> reperti = {
      nuovo_reperto(reperto_id::tabulazione, {documento::linea, 5, 1}),
      oltre(documento::linea, 400, true),
      nuovo_reperto(reperto_id::lettura_interrotta, {documento::linea, 410, 0}),
      oltre(documento::treno, 200),
      nuovo_reperto(reperto_id::lettura_interrotta, {documento::treno, 210, 0}),
      oltre(documento::linea, 500),
      nuovo_reperto(reperto_id::spazi_finali, {documento::treno, 600, 2})};
  // Linea comes before treno, so the first of the three rows is the one at linea 400, whose row
  // starts at 390. Each reading-stopped note directly follows a folded row and is dropped. That
  // leaves the tab warning, the folded error and the trailing blanks.
  piega_oltre_il_percorso(reperti, lunghezza, 50);
  ASSERT_EQ(reperti.size(), 3u);
  EXPECT_EQ(reperti[0].id, reperto_id::tabulazione);
  const reperto& r = reperti[1];
  EXPECT_EQ(r.id, reperto_id::percorso_corto);
  EXPECT_EQ(r.dove, lunghezza);
  EXPECT_EQ(r.valore, 50);
  EXPECT_EQ(r.limite, 3) << "the rows it cuts off";
  EXPECT_EQ(r.origine, (luogo{documento::linea, 390, 8})) << "the first of them";
  EXPECT_TRUE(r.primo_errore) << "the build's status comes from it now";
  // The folded error records the same status code as the errors it replaces, so the build's status
  // keeps its value.
  EXPECT_EQ(descrivi(r.id).codice, descrivi(reperto_id::oltre_percorso).codice);
  EXPECT_EQ(reperti[2].id, reperto_id::spazi_finali) << "the notes went with the rows";
}

TEST(BeyondTheTrack, OneRowOrNoRouteLengthStaysAsItIs) {
  std::vector<reperto> uno = {oltre(documento::treno, 200)};
  // A single row is not folded, since folding needs at least two.
  piega_oltre_il_percorso(uno, lunghezza, 50);
  ASSERT_EQ(uno.size(), 1u);
  EXPECT_EQ(uno[0].id, reperto_id::oltre_percorso);

  std::vector<reperto> due = {oltre(documento::treno, 200), oltre(documento::treno, 300)};
  // An empty luogo has doc nessuno, so it names no place and folding is skipped.
  piega_oltre_il_percorso(due, luogo{}, 50);
  EXPECT_EQ(due.size(), 2u);
}

}  // namespace
