// The train half of the reader: the train source's rows (sizes, speeds,
// adhesion, clock, sand, signals, slowdowns, code points, stations), the
// fills after the body and the check of the kilometric progressives.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/rounding.h"
#include "reader/encoders.h"
#include "reader/field_reader.h"
#include "reader/keywords.h"
#include "reader/reading.h"
#include "reader/row_kinds.h"
#include "reader/track_cells.h"
#include "reader/warnings.h"
#include "scenario/codici.h"
#include "scenario/reporting.h"
#include "scenario/scenario_state.h"

namespace {

constexpr int32_t margine_stazione = 800;   // metres a station needs
constexpr int32_t distanza_stazioni = 350;  // metres between two station areas

}  // namespace

esito_riga posa::massa(lettura& l, std::string_view) {
  return l.nel_slot(campi_massa, slot::dimensioni);
}

esito_riga posa::vetture(lettura& l, std::string_view) {
  return l.nel_slot(campi_vetture, slot::dimensioni);
}

esito_riga posa::velocita(lettura& l, std::string_view) {
  const riga_valore riga = l.leggi_riga(campi_velocita);
  const luogo campo_v = ultimo_campo(l.r);
  const int32_t v = riga.valore;
  return l.porta(l.velocita, riga, [&] {
    if (l.st.reperti != nullptr && v % 5 != 0) {
      const double q = arrotonda(v / 5.0);
      if (q >= 0 && q <= 255) {
        avvisa(l.st, reperto_id::velocita_arrotondata, campo_v, v,
               static_cast<int64_t>(q) * 5);
      }
    }
  });
}

esito_riga posa::aderenza(lettura& l, std::string_view) {
  const riga_valore riga = l.leggi_riga(campi_aderenza);
  const esito_riga e = l.porta(l.aderenza, riga);
  if (e != esito_riga::avanti) return e;
  const int32_t a = riga.valore;
  if (l.st.reperti != nullptr && basso_8(a) != a) {
    avvisa(l.st, reperto_id::valore_troncato, ultimo_campo(l.r), a, basso_8(a));
  }
  return esito_riga::avanti;
}

esito_riga posa::orologio(lettura& l, std::string_view) {
  return l.nel_slot(campi_orologio, slot::treno);
}

esito_riga posa::sabbia(lettura& l, std::string_view) {
  return l.nel_slot(campi_sabbia, slot::treno);
}

esito_riga posa::segnale(lettura& l, std::string_view) {
  const riga_segnale riga = l.leggi_riga(campi_segnale);
  if (oltre_il_percorso(l.st, riga.posizione, margine_riga))
    return esito_riga::esci_corpo;
  memo_segnale(l.st, riga);
  return l.dopo_encoder(riga.posizione);
}

esito_riga posa::rallentamento(lettura& l, std::string_view) {
  const riga_rallentamento riga = l.leggi_riga(campi_rallentamento);
  if (oltre_il_percorso(l.st, riga.x, margine_riga)) return esito_riga::esci_corpo;
  memo_rallentamento(l.st, riga);
  return l.dopo_encoder(riga.x);
}

esito_riga posa::abbattimento(lettura& l, std::string_view) {
  scenario_state& st = l.st;
  const riga_abbattimento riga = l.leggi_riga(campi_abbattimento);
  const int32_t p = riga.posizione;
  if (oltre_il_percorso(st, p, margine_riga)) return esito_riga::esci_corpo;
  const int64_t k = indice_cella(p / 50.0);
  cella& c = cella_del_percorso(st, k);
  if (!libera(c)) return l.cella_presa(reperto_id::abbattimento_occupato, k, p);
  if (riga.valore > 0) {
    c.codice = codice_cella::abbattimento;
    c.dato_a = in_16_bit(st, riga.valore);
  } else {
    c.codice = codice_cella::abbattimento_nullo;
  }
  segna_origine(st, k);
  return esito_riga::avanti;
}

namespace {

// A station row being laid: its slot, its record and what the checks after
// each stage of its fields need.
struct stazione_in_posa {
  lettura& l;
  int32_t i;  // the slot
  elemento& e;
  riga_stazione riga{};
  int32_t posizione = 0;
  luogo campo_lunghezza{};
  uint8_t opzione_4_letta = 0;

  // A finding at `dove` that carries the station's position.
  reperto alla_stazione(reperto_id id, luogo dove) const {
    reperto rep = l.al_campo(id);
    rep.dove = dove;
    rep.ha_posizione = true;
    rep.posizione = posizione;
    return rep;
  }
};

// A text that reads as a whole number: digits, a minus sign before them.
bool numero_intero(std::string_view t) {
  if (t.starts_with('-')) t.remove_prefix(1);
  return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr size_t campo_tipo = indice_campo(campi_stazione, "tipo");
constexpr size_t campo_opzione_1 = indice_campo(campi_stazione, "opzione_1");
constexpr size_t campo_minuti = indice_campo(campi_stazione, "minuti");
constexpr size_t campo_nome = indice_campo(campi_stazione, "nome");

// The fields are read in stages, each checked before the next is read;
// what goes into the slot is there as soon as it is read. False when a
// check ended the row, with `e` the outcome.
bool leggi_stazione(stazione_in_posa& s, esito_riga& esito) {
  lettura& l = s.l;
  scenario_state& st = l.st;
  elemento& e = s.e;
  l.leggi_campi(campi_stazione, s.riga, &e, 0, campo_tipo);
  s.posizione = e.progressiva;
  if (oltre_il_percorso(st, s.posizione, margine_stazione)) {
    esito = esito_riga::esci_corpo;
    return false;
  }
  if (s.posizione % 50 != 0) {
    esito = l.abbandona(
        s.alla_stazione(reperto_id::stazione_non_multipla, st.campo_posizione),
        s.posizione);
    return false;
  }
  l.leggi_campi(campi_stazione, s.riga, &e, campo_tipo, campo_opzione_1);
  if (e.tipo == 0 || e.tipo > 30) {
    l.insensato(motivo::tipo_stazione, e.tipo, campo_tipo, st.riga_in_lettura);
  }
  s.campo_lunghezza = ultimo_campo(l.r);
  if (s.riga.lunghezza % 100 != 0) {
    reperto rep = s.alla_stazione(reperto_id::lunghezza_stazione, s.campo_lunghezza);
    rep.valore = s.riga.lunghezza;
    esito = l.abbandona(rep, s.posizione);
    return false;
  }
  l.leggi_campi(campi_stazione, s.riga, &e, campo_opzione_1,
                campo_minuti);  // to the hours
  s.opzione_4_letta = e.opzione_4;
  const size_t inizio_ore = l.r.inizio_campo;
  l.leggi_campi(campi_stazione, s.riga, &e, campo_minuti, campo_nome);
  const luogo campi_orario = luogo_in(l.r, inizio_ore, l.r.fine_campo);
  const riga_stazione& r = s.riga;
  e.orario = intero_32(
      st,
      intero_32(st,
                intero_32(st, int64_t{r.ore} * 60 + r.minuti, campi_orario) * int64_t{60},
                campi_orario) +
          r.secondi,
      campi_orario);
  l.leggi_campi(campi_stazione, s.riga, &e, campo_nome);
  if (s.riga.nome.empty()) l.insensato(motivo::nome_vuoto, 0, campo_nome);
  if (st.reperti != nullptr && !l.avanzi_spiegati && numero_intero(s.riga.nome)) {
    // A number where the name goes: a field too many before it.
    avvisa(st, reperto_id::nome_numero, ultimo_campo(l.r));
    l.avanzi_spiegati = true;
  }
  e.nome.assign(s.riga.nome);
  return true;
}

// The station area, by kind, and the flags the build clears.
void area_stazione(stazione_in_posa& s) {
  scenario_state& st = s.l.st;
  elemento& e = s.e;
  const int32_t L = s.riga.lunghezza;
  const int64_t p = s.posizione;
  if (e.tipo == 5 || e.tipo == 6) {
    e.fine = intero_32(st, p + 150);
    e.inizio = intero_32(st, p - L, s.campo_lunghezza);
    e.opzione_4 = 0;
  } else if (e.tipo == 7 || e.tipo == 8) {
    e.inizio = intero_32(st, p - L, s.campo_lunghezza);
    e.fine = intero_32(st, p + L, s.campo_lunghezza);
    e.opzione_4 = 0;
  } else {
    e.inizio = arrotonda_32(st, p - L / 2.0, s.campo_lunghezza);
    e.fine = intero_32(st,
                       int64_t{arrotonda_32(st, p + L / 2.0, s.campo_lunghezza)} +
                           (e.opzione_4 != 0 ? 50 : 0),
                       s.campo_lunghezza);
  }
  if (st.reperti != nullptr) {
    // The flags as read, before the build clears any.
    const bool area_fissa = e.tipo >= 5 && e.tipo <= 8;
    if (e.opzione_4 != 0 && (s.i == 1 || area_fissa))
      avvisa(st, reperto_id::opzione_azzerata, {}, s.opzione_4_letta, 4);
    if (e.opzione_5 != 0 && (s.i == 1 || L < 600))
      avvisa(st, reperto_id::opzione_azzerata, {}, e.opzione_5, 5);
  }
  if (L < 600) e.opzione_5 = 0;
  if (s.i == 1) {
    e.opzione_4 = 0;
    e.opzione_5 = 0;
  }
}

// Approach marks and the stop point, for kinds below 25. False when the
// stop point falls within the first 100 m, with `esito` the outcome.
bool fermata_stazione(stazione_in_posa& s, esito_riga& esito) {
  lettura& l = s.l;
  scenario_state& st = l.st;
  const elemento& e = s.e;
  if (e.tipo >= 25) return true;
  const double q = e.fine / 50.0 - 1;
  if (!(q > 1)) {
    esito =
        l.abbandona(s.alla_stazione(reperto_id::fermata_iniziale, st.campo_posizione));
    return false;
  }
  const int64_t fermata = indice_cella(q);
  cella_del_percorso(st, fermata);  // the marks lie below it
  if (e.tipo != 5 && e.tipo != 6) {
    for (int j = 1; j <= 4; ++j) {
      const double qj = e.fine / 50.0 - j - 1;
      if (qj > 1) {
        const int64_t k = indice_cella(qj);
        cella_del_percorso(st, k).preavviso = basso_8(80 + j);
        segna_campo(st, k, &provenienza_cella::preavviso, st.riga_in_lettura);
      }
    }
  }
  cella& c = cella_del_percorso(st, fermata);
  if (!libera(c) && st.reperti != nullptr) {
    reperto rep = l.al_campo(reperto_id::sovrascritto);
    rep.dove = st.riga_in_lettura;
    rep.cella = static_cast<int32_t>(fermata);
    rep.valore = c.codice;
    rep.origine = origine_di(st, fermata);
    segnala(st, rep);
  }
  c.codice = codice_cella::fermata;
  segna_origine(st, fermata);
  c.dato_a = basso_16(s.i);
  return true;
}

// The station's distance from the previous one, and the next slot.
esito_riga dopo_stazione(stazione_in_posa& s) {
  lettura& l = s.l;
  scenario_state& st = l.st;
  const elemento& prima = st.elementi[static_cast<size_t>(s.i - 1)];
  if (s.i > 1 && int64_t{s.e.inizio} - distanza_stazioni < prima.fine) {
    // A station behind the previous one is out of order, not too close.
    const bool indietro = s.posizione < prima.progressiva;
    reperto rep = s.alla_stazione(
        indietro ? reperto_id::stazioni_fuori_ordine : reperto_id::stazioni_vicine,
        st.campo_posizione);
    rep.valore = s.e.inizio;
    rep.limite = prima.fine;
    rep.origine = l.riga_stazione_precedente;
    return l.abbandona(rep, s.posizione);
  }
  l.riga_stazione_precedente = st.riga_in_lettura;
  ++l.stazione;
  if (l.stazione >= l.consegna.slot_cartello) {
    return l.abbandona(nuovo_reperto(reperto_id::stazioni_esaurite, st.riga_in_lettura));
  }
  return esito_riga::avanti;
}

}  // namespace

esito_riga posa::stazione(lettura& l, std::string_view) {
  // With 80 signs even slot 1 is taken.
  if (l.stazione > l.consegna.slot_cartello) {
    return l.abbandona(
        nuovo_reperto(reperto_id::stazioni_esaurite, l.st.riga_in_lettura));
  }
  const int32_t i = l.stazione;
  stazione_in_posa s{l, i, l.st.elementi[static_cast<size_t>(i)]};
  esito_riga esito = esito_riga::avanti;
  if (!leggi_stazione(s, esito)) return esito;
  area_stazione(s);
  if (!fermata_stazione(s, esito)) return esito;
  return dopo_stazione(s);
}

void leggi_treno(scenario_state& st, const sorgenti_lettura& s, consegna_linea& c) {
  const documento_sorgente& d = s.treno;
  if (d.stato != stato_documento::presente) {  // missing or unreadable
    throw reading_failure{
        nuovo_reperto(reperto_id::treno_mancante, {documento::treno, 0, 0})};
  }
  lettura l{st, field_reader{d.testo, 0, documento::treno}, s, c};
  controlla_formato(st, d.testo, documento::treno);

  // Everything up to the first "[generale]" token is ignored; without one
  // nothing is read.
  bool generale = false;
  while (!at_end(l.r)) {
    if (contiene_nc(l.token(), "[generale]")) {
      generale = true;
      break;
    }
  }

  for (;;) {
    std::string_view t;
    if (!l.prossimo_token(t)) break;
    const esito_riga e = l.riga(t, sezione_riga::treno);
    if (e == esito_riga::termina) return;
    if (e == esito_riga::esci_corpo) {
      l.segnala_interruzione();
      break;
    }
    l.dopo_riga(t, sezione_riga::treno);
  }
  if (l.righe_applicate > 0) controlla_fine(st, d.testo, documento::treno);
  l.consuma();
  const auto non_testo = [&] {
    const std::optional<codifica_trovata> c = codifica_estranea(d.testo);
    return c && (c->perche == motivo::utf16 || c->perche == motivo::byte_nullo);
  };
  // (UTF-16 and NUL bytes are told as such, once.)
  if (st.reperti != nullptr && l.righe_applicate == 0 && !non_testo()) {
    // Nothing was read: the scenario would have no station, signal or speed.
    const motivo m = d.testo.find_first_not_of(" \t\r\n") == std::string_view::npos
                         ? motivo::vuoto
                     : !generale ? motivo::senza_generale
                                 : motivo::niente_dopo;
    reperto rep = nuovo_reperto(reperto_id::treno_vuoto, {documento::treno, 0, 0});
    rep.limite = static_cast<int64_t>(m);
    segnala(st, rep);
  }

  // The last speed and adhesion run on up to cell numero_celle - 3.
  const int64_t fino = int64_t{st.numero_celle} - 2;
  l.porta_fino_a(l.velocita, fino);
  l.porta_fino_a(l.aderenza, fino);

  for (int sl : {slot::progressiva_tre, slot::progressiva_due, slot::progressiva_uno}) {
    const elemento& e = st.elementi[static_cast<size_t>(sl)];
    if (e.inizio % 50 != 0 || e.fine % 50 != 0) {
      reperto rep = nuovo_reperto(reperto_id::progressiva_non_multipla);
      rep.valore = e.inizio % 50 != 0 ? e.inizio : e.fine;
      for (const consegna_linea::progressiva_letta& p : c.progressive) {
        if (p.riga.esiste() && p.inizio == e.inizio) rep.dove = p.riga;
      }
      segnala(st, rep);
    }
  }
}
