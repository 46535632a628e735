#include "scenario/folding.h"

#include <algorithm>

void piega_oltre_il_percorso(std::vector<reperto>& reperti, const luogo& lunghezza,
                             int32_t metri) {
  if (!lunghezza.esiste()) return;
  const auto oltre = [](const reperto& r) { return r.id == reperto_id::oltre_percorso; };
  const auto contati = std::count_if(reperti.begin(), reperti.end(), oltre);
  if (contati < 2) return;
  reperto piegato = nuovo_reperto(reperto_id::percorso_corto, lunghezza);
  piegato.riga = lunghezza;
  piegato.valore = metri;
  piegato.limite = contati;
  std::vector<reperto> out;
  out.reserve(reperti.size());
  size_t al_posto = reperti.size();  // where the first of them stood
  bool dopo_piegato = false;
  for (const reperto& r : reperti) {
    // A note that the reading stopped at a folded row sits on no error shown.
    if (dopo_piegato && r.id == reperto_id::lettura_interrotta) continue;
    dopo_piegato = oltre(r);
    if (!oltre(r)) {
      out.push_back(r);
      continue;
    }
    al_posto = std::min(al_posto, out.size());
    // The first row in the documents, for the note.
    const bool prima =
        !piegato.origine.esiste() ||
        (r.dove.doc != piegato.origine.doc ? r.dove.doc < piegato.origine.doc
                                           : r.dove.inizio < piegato.origine.inizio);
    if (prima) piegato.origine = r.riga.esiste() ? r.riga : r.dove;
    piegato.primo_errore = piegato.primo_errore || r.primo_errore;
  }
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(al_posto), piegato);
  reperti = std::move(out);
}
