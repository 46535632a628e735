/*
 * Holds the shared reading machinery: `lettura` reads tokens of one document into `st.riga` and
 * makes each one the row being read (`st.riga_in_lettura`), then `riga` hands it to
 * `applica_righe`, which runs the matching kinds of the `tipi_riga` table. A field or row that
 * cannot be laid throws `reading_failure`. In recovery mode `riga` catches it, reports it, and
 * moves the reading on to the next line; otherwise it propagates. Findings go through
 * `segnala`/`avvisa` into `st.reperti` only when that list exists, so every reporting helper first
 * checks it for null. The free functions at the end give the position test and the checked 32-bit
 * arithmetic, all failing through `fallisci`.
 */
#include "reader/reading.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "base/rounding.h"
#include "reader/keywords.h"
#include "reader/row_kinds.h"
#include "reader/track_cells.h"
#include "reader/warnings.h"
#include "scenario/codici.h"
#include "scenario/reporting.h"

namespace {

// A speed in km/h as stored in a cell: units of 5 km/h, one byte. A speed
// that does not fit is reported at the field it came from.
// The value is laid only when the fill reaches past its row: when the next
// row of its kind is read, or at the end of the document for the last one.
// The finding is the row's; its note says where it was laid. A reading that
// recovers reports it and lays 0.
uint8_t velocita_cella(lettura& l, valore_portato& v) {
  // Example: a previous value of 1270 km/h gives 254, which fits; 1280 gives 256, past 255, so the
  // largest speed stored is 255 * 5 = 1275.
  const double q = arrotonda(v.precedente / 5.0);
  if (q < 0 || q > 255) {
    reading_failure f{l.al_campo(reperto_id::valore_troppo_grande)};
    f.r.dove = v.campo;
    f.r.riga = v.riga;
    // At the end of the document the fill belongs to no later row, so the note is an empty span at
    // the text's end; otherwise it is the row whose reading triggered the fill.
    f.r.origine = at_end(l.r) ? luogo_in(l.r, l.r.testo.size(), l.r.testo.size())
                              : l.st.riga_in_lettura;
    f.r.valore = 0;
    f.r.limite = 255 * 5;
    if (l.st.recupero) {
      segnala(l.st, f.r);
      v.precedente = 0;  // set aside: the rest of its stretch says nothing new
      return 0;
    }
    throw f;
  }
  return static_cast<uint8_t>(q);
}

// `riga` uses this to decide whether, after a row is set aside, the rest of the current line still
// has to be skipped.
bool a_inizio_riga(const field_reader& r) {
  return r.pos == 0 || r.pos >= r.testo.size() || r.testo[r.pos - 1] == '\n' ||
         r.testo[r.pos - 1] == '\r';
}

// The first byte of the line holding byte `i`.
size_t inizio_della_riga(std::string_view testo, size_t i) {
  // The search starts one byte before `i`: for "ab\ncd" and i = 4 it finds the '\n' at 2 and
  // returns 3. The i == 0 guard keeps `i - 1` from wrapping.
  const size_t a = testo.find_last_of("\r\n", i == 0 ? 0 : i - 1);
  return i == 0 || a == std::string_view::npos ? 0 : a + 1;
}

// Whether a finding of this reading already is an error.
bool errore_segnalato(const scenario_state& st) {
  // Without a findings list nothing was reported, so nothing can be an error. The level tested is
  // the descriptor's default one.
  if (st.reperti == nullptr) return false;
  for (const reperto& r : *st.reperti) {
    if (descrivi(r.id).livello == severity::error) return true;
  }
  return false;
}

}  // namespace

lettura::lettura(scenario_state& stato, field_reader lettore, const sorgenti_lettura& s,
                 consegna_linea& c)
    : st(stato),
      r(lettore),
      sorgenti(s),
      consegna(c),
      pendenza{&cella::pendenza, &provenienza_cella::pendenza, false,
               [](lettura&, valore_portato& v) {
                 // Stored offset by 100, so a gradient of -2 becomes 98; widening to 64 bits keeps
                 // the addition from overflowing.
                 return basso_8(int64_t{v.precedente} + 100);
               }},
      velocita{&cella::velocita, &provenienza_cella::velocita, true, &velocita_cella},
      aderenza{&cella::aderenza, &provenienza_cella::aderenza, false,
               [](lettura&, valore_portato& v) { return basso_8(v.precedente); }} {}

std::string_view lettura::token() {
  std::string_view t = read_text(r);
  st.riga.assign(t);  // reuses the buffer's capacity
  st.riga_in_lettura = ultimo_campo(r);
  st.campo_posizione = {};
  // `dopo_riga` passes this to `controlla_riga_ignorata` for lines no kind recognises.
  if (!t.empty() && t.front() == '[' && riga_sezione(t)) blocco = t;
  return t;
}

bool lettura::prossimo_token(std::string_view& t) {
  // A token that reaches the end of the document is still consumed, but the caller gets false and
  // does not interpret it.
  if (at_end(r)) return false;
  t = token();
  if (at_end(r)) return false;
  // At most two dashed tokens in a row are skipped; a third is returned even with a dash. The
  // warning needs a letter, so a bare number such as "-150" passes silently.
  for (int volte = 0; volte < 2 && contiene(t, "-"); ++volte) {
    // A word with a dash that begins a line is a row passed over unread.
    if (st.reperti != nullptr && campo_a_inizio_riga(r) && t.front() != '#' &&
        std::any_of(t.begin(), t.end(),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
      avvisa(st, reperto_id::riga_col_trattino, st.riga_in_lettura);
    }
    t = token();
    if (at_end(r)) return false;
  }
  return true;
}

esito_riga lettura::applica_righe(std::string_view t, sezione_riga sezione) {
  for (const tipo_riga& tipo : tipi_riga) {
    if (tipo.sezione != sezione || !letta(tipo, st.salva_linea != 0)) continue;
    if (!corrisponde(t, tipo)) continue;
    // A line already told about by `letta_come_riga` is not told again, even when a later kind of
    // the table matches it too.
    if (st.reperti != nullptr && st.riga_in_lettura != riga_commento)
      letta_come_riga(t, tipo);
    tipo_corrente = &tipo;
    avanzi_spiegati = false;
    ++righe_applicate;
    // A kind returning `avanti` lets later kinds in table order try the same token, so one token
    // can be laid by several kinds.
    if (const esito_riga e = tipo.posa(*this, t); e != esito_riga::avanti) return e;
  }
  return esito_riga::avanti;
}

esito_riga lettura::riga(std::string_view t, sezione_riga sezione) {
  // Without recovery every failure leaves this method unchanged.
  if (!st.recupero) return applica_righe(t, sezione);
  esito_riga e = esito_riga::avanti;
  size_t riprendi = std::string_view::npos;
  try {
    e = applica_righe(t, sezione);
  } catch (reading_failure& f) {
    // What leaves nothing more to read ends this reading too; without a
    // track after an error, the rows that need one say nothing new.
    if (f.r.id == reperto_id::fine_documento) throw;
    // Without a track, an earlier error already explains it: this is rethrown as an
    // already-reported failure so no second finding appears.
    if (f.r.id == reperto_id::senza_percorso && errore_segnalato(st))
      throw reading_failure{{}, true};
    if (f.r.id == reperto_id::senza_percorso) throw;
    // A failure already reported is not repeated; one without a row gets the row being read.
    if (!f.segnalato) {
      if (!f.r.riga.esiste()) f.r.riga = st.riga_in_lettura;
      segnala(st, f.r);
    }
    // A short row goes on at the line it took its last field from.
    if (f.r.id == reperto_id::riga_corta)
      riprendi = inizio_della_riga(r.testo, f.r.origine.inizio);
    e = esito_riga::termina;
  }
  if (e == esito_riga::avanti) return e;
  st.codice_errore = 0;  // each error is its own; this reading's status is not kept
  if (riprendi != std::string_view::npos) {
    r.pos = riprendi;
  } else if (!a_inizio_riga(r)) {
    while (!at_end(r) && r.testo[r.pos] != '\n' && r.testo[r.pos] != '\r') ++r.pos;
    if (!at_end(r) && r.testo[r.pos] == '\r') ++r.pos;
    if (!at_end(r) && r.testo[r.pos] == '\n') ++r.pos;
  }
  return esito_riga::avanti;
}

void lettura::riga_corta_se(reading_failure& f, size_t campo, size_t campi) const {
  // Only a non-number or an oversized value can be the sign that a later line's field was taken.
  if (f.r.id != reperto_id::non_numero && f.r.id != reperto_id::valore_troppo_grande)
    return;
  const luogo row = st.riga_in_lettura;
  if (tipo_corrente != nullptr) {
    f.r.tipo = static_cast<int16_t>(tipo_corrente - tipi_riga);
    f.r.campo = static_cast<int16_t>(campo);
  }
  // A failing field on the keyword's own line stays an ordinary field error. Only a line break
  // between the keyword and the field turns it into a short row.
  if (!row.esiste() || f.r.dove.doc != row.doc || f.r.dove.inizio <= row.inizio) return;
  const std::string_view tra = r.testo.substr(row.inizio, f.r.dove.inizio - row.inizio);
  if (tra.find_first_of("\r\n") == std::string_view::npos) return;
  f.r.origine = f.r.dove;
  f.r.dove = row;
  f.r.riga = row;
  f.r.id = reperto_id::riga_corta;
  f.r.valore = static_cast<int64_t>(campo);
  f.r.limite = static_cast<int64_t>(campi);
}

void lettura::letta_come_riga(std::string_view t, const tipo_riga& tipo) {
  const int k = static_cast<int>(&tipo - tipi_riga);
  // Precedence is a "#" comment, then a block line, then ";" separators; a line gets the first
  // that applies.
  if (in_commento(r.testo, st.riga_in_lettura.inizio)) {
    commento_letto(st, k);
  } else if (riga_sezione(t)) {
    reperto rep = nuovo_reperto(reperto_id::blocco_letto, st.riga_in_lettura);
    rep.riga = st.riga_in_lettura;
    rep.tipo = static_cast<int16_t>(k);
    rep.valore = tipo.parola;
    rep.limite = blocco_vicino(t);
    segnala(st, rep);
  } else if (t.find(';') != std::string_view::npos) {
    avvisa(st, reperto_id::separatore, st.riga_in_lettura, tipo.parola);
  } else {
    // Nothing was reported, so `riga_commento` is left as it was and later kinds matching this
    // line are still checked.
    return;
  }
  // One finding for the line, however many kinds read it.
  riga_commento = st.riga_in_lettura;
}

void lettura::testo_da_riga_dopo(size_t campo) {
  const luogo row = st.riga_in_lettura;
  // A line break between the row's keyword and the start of the text field means the text came
  // from a later line.
  if (st.reperti == nullptr || !row.esiste() || r.inizio_campo <= row.inizio) return;
  const std::string_view tra = r.testo.substr(row.inizio, r.inizio_campo - row.inizio);
  if (tra.find_first_of("\r\n") == std::string_view::npos) return;
  reperto rep = nuovo_reperto(reperto_id::testo_riga_dopo, row);
  rep.riga = row;
  rep.origine = ultimo_campo(r);
  if (tipo_corrente != nullptr)
    rep.tipo = static_cast<int16_t>(tipo_corrente - tipi_riga);
  rep.campo = static_cast<int16_t>(campo);
  segnala(st, rep);
  // Stops `dopo_riga` from also reporting this line's left-over fields.
  avanzi_spiegati = true;
}

void lettura::insensato(motivo m, int64_t valore, size_t campo, luogo dove) {
  if (st.reperti == nullptr) return;
  reperto rep = al_campo(reperto_id::valore_insensato);
  if (dove.esiste()) rep.dove = dove;
  rep.valore = valore;
  // The motive travels in `limite`.
  rep.limite = static_cast<int64_t>(m);
  if (tipo_corrente != nullptr)
    rep.tipo = static_cast<int16_t>(tipo_corrente - tipi_riga);
  rep.campo = static_cast<int16_t>(campo);
  segnala(st, rep);
}

void lettura::consuma() {
  // The callback is optional; without one nothing is checked. A false answer fails at the
  // document's first byte.
  if (sorgenti.consumato && !sorgenti.consumato(r.doc)) {
    reading_failure f;
    f.r.id = reperto_id::sorgente_non_eliminata;
    f.r.dove = luogo_in(r, 0, 0);
    throw f;
  }
}

esito_riga lettura::abbandona(reperto rep) {
  // Consuming first means a failure to consume throws before the finding is reported.
  consuma();
  if (!rep.riga.esiste()) rep.riga = st.riga_in_lettura;
  segnala(st, rep);
  segnala_interruzione();
  return esito_riga::termina;
}

esito_riga lettura::abbandona(reperto rep, int32_t posizione) {
  // The status goes with its position before the document is done with, as
  // it always has.
  segna_stato(st, descrivi(rep.id).codice, posizione);
  return abbandona(rep);
}

esito_riga lettura::cella_presa(reperto_id id, int64_t k, int32_t posizione) {
  return abbandona(cella_occupata(st, id, k, posizione), posizione);
}

esito_riga lettura::dopo_encoder(int32_t posizione) {
  // A read error was reported already, so only the silent failure exit remains.
  if (st.codice_errore == codice::errore_lettura) throw reading_failure{{}, true};
  if (st.codice_errore > 0) {
    segna_stato(st, st.codice_errore, posizione);  // the encoder's code, or an earlier 15
    consuma();
    segnala_interruzione();
    return esito_riga::termina;
  }
  return esito_riga::avanti;
}

void lettura::segnala_interruzione() {
  // The note is only made while collecting findings, outside recovery, and when text remains after
  // the last field; it is an empty span at that field's end.
  if (st.reperti == nullptr || st.recupero || at_end(r)) return;
  reperto nota;
  nota.id = reperto_id::lettura_interrotta;
  nota.dove = luogo_in(r, r.fine_campo, r.fine_campo);
  segnala(st, nota);
}

void lettura::segna_posizione() { st.campo_posizione = ultimo_campo(r); }

void lettura::dopo_riga(std::string_view t, int sezione) {
  if (st.reperti == nullptr) return;
  bool riconosciuta = false;
  for (const tipo_riga& tipo : tipi_riga) {
    if (tipo.sezione == sezione && corrisponde(t, tipo) &&
        letta(tipo, st.salva_linea != 0)) {
      riconosciuta = true;
    }
  }
  const luogo token = st.riga_in_lettura;
  // Only spaces and tabs may come before the token for it to count as starting its line.
  const bool a_inizio = token.esiste() && [&] {
    size_t i = token.inizio;
    while (i > 0 && (r.testo[i - 1] == ' ' || r.testo[i - 1] == '\t')) --i;
    return i == 0 || r.testo[i - 1] == '\n' || r.testo[i - 1] == '\r';
  }();
  if (riconosciuta) {
    if (!avanzi_spiegati) controlla_avanzi(st, r);
  } else if (a_inizio) {
    controlla_riga_ignorata(st, t, sezione, st.salva_linea != 0, blocco);
  }
}

void lettura::porta_fino_a(valore_portato& v, int64_t fino) {
  // The byte is computed once, and the do-while fills at least one cell: with the cursor at 198
  // and `fino` 200, it fills cells 198 and 199.
  const uint8_t valore = v.in_byte(*this, v);
  do {
    cella_del_percorso(st, v.cursore).*v.in_cella = valore;
    segna_campo(st, v.cursore, v.fonte, v.riga);
    ++v.cursore;
  } while (v.cursore < fino);
}

reperto lettura::al_campo(reperto_id id) const {
  reperto rep;
  rep.id = id;
  rep.dove = ultimo_campo(r);
  rep.riga = st.riga_in_lettura;
  return rep;
}

std::string_view leggi_nome(lettura& l) {
  std::string_view nome = read_text(l.r);
  if (l.st.reperti != nullptr) {
    // Blanks before the comma or line end are not kept: the finding lies on
    // them, the text the build drops.
    size_t fine = l.r.fine_campo;
    // The warning spans from the end of the field to the last blank that follows it.
    while (fine < l.r.testo.size() && (l.r.testo[fine] == ' ' || l.r.testo[fine] == '\t'))
      ++fine;
    if (fine > l.r.fine_campo) {
      avvisa(l.st, reperto_id::spazi_finali, luogo_in(l.r, l.r.fine_campo, fine));
    }
  }
  // Longer names cannot be counted in 16 bits.
  constexpr size_t massimo = std::numeric_limits<uint16_t>::max();
  if (nome.size() > massimo) {
    reading_failure f;
    f.r = l.al_campo(reperto_id::nome_troppo_lungo);
    f.r.valore = static_cast<int64_t>(nome.size());
    f.r.limite = massimo;
    throw f;
  }
  return nome;
}

void fallisci(const scenario_state& st, reperto_id id, int32_t cella, int64_t valore,
              int64_t limite, luogo dove) {
  reading_failure f;
  f.r.id = id;
  // The place is the explicit one if given, else the row's position field, else the row.
  f.r.dove = dove.esiste()                 ? dove
             : st.campo_posizione.esiste() ? st.campo_posizione
                                           : st.riga_in_lettura;
  f.r.riga = st.riga_in_lettura;
  f.r.cella = cella;
  f.r.valore = valore;
  f.r.limite = limite;
  throw f;
}

bool oltre_il_percorso(scenario_state& st, int32_t posizione, int32_t margine) {
  if (!st.percorso_creato()) fallisci(st, reperto_id::senza_percorso);
  // Division is done in double. Example with 200 cells and margin 100: position 9950 gives 201 >
  // 200 and is beyond; 9900 gives exactly 200 and passes, matching `limite` = 9900.
  if ((static_cast<double>(posizione) + margine) / 50 > st.numero_celle) {
    reperto rep;
    rep.id = reperto_id::oltre_percorso;
    rep.dove = st.campo_posizione;
    rep.riga = st.riga_in_lettura;
    rep.ha_posizione = true;
    rep.posizione = posizione;
    // The last position the test lets through.
    rep.limite = int64_t{st.numero_celle} * 50 - margine;
    segnala(st, rep, posizione);
    return true;
  }
  return false;
}

cella& cella_del_percorso(scenario_state& st, int64_t k) {
  cella* c = cella_in(st, k);
  if (c == nullptr) {
    // An index outside 32 bits is reported as cell -1.
    const bool piccolo = k >= std::numeric_limits<int32_t>::min() &&
                         k <= std::numeric_limits<int32_t>::max();
    fallisci(st, reperto_id::fuori_dal_percorso, piccolo ? static_cast<int32_t>(k) : -1,
             0, st.numero_celle);
  }
  return *c;
}

int32_t intero_32(scenario_state& st, int64_t v, luogo dove) {
  constexpr int64_t min = std::numeric_limits<int32_t>::min();
  constexpr int64_t max = std::numeric_limits<int32_t>::max();
  if (v < min || v > max)
    fallisci(st, reperto_id::valore_troppo_grande, -1, min, max, dove);
  return static_cast<int32_t>(v);
}

int32_t arrotonda_32(scenario_state& st, double q, luogo dove) {
  const auto v = arrotonda_a<int32_t>(q);
  // An empty result means the rounded value does not fit in 32 bits.
  if (!v) {
    fallisci(st, reperto_id::valore_troppo_grande, -1,
             std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
             dove);
  }
  return *v;
}
