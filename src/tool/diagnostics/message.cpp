/*
 * Fills the message templates of findings. riempi_modello replaces each {name} in a template with
 * what a callback returns. buco is that callback for real findings: it turns a hole's name into
 * text from the finding's fields, from the message context and from the row, keyword and block
 * tables. componi_messaggio builds a finding's message and testo_nota its note. The same reperto
 * fields mean different things by hole: limite is read as a limit, a section, a block index, a
 * side or a reason code. Every table index is bounds-checked before use, with a fallback word or
 * an empty result when it falls outside.
 */
#include "tool/diagnostics/message.h"

#include <cctype>
#include <span>
#include <string_view>

#include "reader/row_kinds.h"
#include "tool/diagnostics/kilometric.h"

namespace {

// The name of the finding's field, from the row table.
std::string nome_campo(const reperto& r) {
  // A kind or field index outside the row table gives the generic word "field".
  if (r.tipo < 0 || static_cast<size_t>(r.tipo) >= std::size(tipi_riga)) return "field";
  const tipo_riga& t = tipi_riga[r.tipo];
  if (r.campo < 0 || static_cast<size_t>(r.campo) >= t.campi.size()) return "field";
  return std::string(t.campi[static_cast<size_t>(r.campo)].nome);
}

// Where a misplaced row goes, from where it was found (`limite`) and the
// part its kind belongs to.
std::string dove_va(const reperto& r) {
  // With no known row kind, only the section the row was found in can be named.
  if (r.tipo < 0 || static_cast<size_t>(r.tipo) >= std::size(tipi_riga)) {
    return "it belongs in " + std::string(nome_sezione(r.limite));
  }
  const int proprio = tipi_riga[r.tipo].sezione;
  // A body row found in the header most likely means a missing section line, so that cause is
  // named before any other.
  if (!blocco_mancante(r).empty()) {
    return "rows of this kind are read only after the header ends, at the first section "
           "line such as \"[curve]\"; is that line missing before this one?";
  }
  if (proprio == sezione_riga::intestazione_linea &&
      r.limite == sezione_riga::corpo_linea) {
    return "it is a header row, read only between \"[generale]\" and the first section "
           "line: move it up there";
  }
  if (proprio == sezione_riga::treno) return "it is a row of the train source";
  return proprio == sezione_riga::intestazione_linea
             ? "it is a row of the line source's header"
             : "it is a row of the line source, after its header";
}

// The field of the row table a finding names, where it names one.
const descrizione_campo* campo_di(const reperto& r) {
  if (r.tipo < 0 || static_cast<size_t>(r.tipo) >= std::size(tipi_riga)) return nullptr;
  const tipo_riga& t = tipi_riga[r.tipo];
  if (r.campo < 0 || static_cast<size_t>(r.campo) >= t.campi.size()) return nullptr;
  return &t.campi[static_cast<size_t>(r.campo)];
}

// "'22.5' in 'inizio' (metres)": the text, its field and unit; "field"
// where the row table does not name it.
std::string campo_citato(const reperto& r, std::string_view testo) {
  // "m" is spelled out as "(metres)". Any other unit is bracketed as written, and a field with no
  // unit adds nothing.
  const descrizione_campo* f = campo_di(r);
  if (f == nullptr || testo.empty()) return "field";
  std::string out;
  out.append("'").append(testo).append("' in '").append(f->nome).append("'");
  if (f->unita == "m") return out.append(" (metres)");
  if (!f->unita.empty()) out.append(" (").append(f->unita).append(")");
  return out;
}

// A number written with a decimal point: what it says, and in metres the
// whole metres it most likely means (kilometres written for metres).
std::string decimale(const reperto& r, std::string_view testo) {
  // A word where a number goes, with a text field still to come: the row is
  // short of a number and its text was read early.
  const descrizione_campo* campo = campo_di(r);
  const bool parola =
      !testo.empty() && std::isalpha(static_cast<unsigned char>(testo[0]));
  // Only the first later field of text format is named. A word in the last text field, or in a row
  // with no later text field, falls through to the decimal checks.
  if (campo != nullptr && parola) {
    const std::span<const descrizione_campo> campi = tipi_riga[r.tipo].campi;
    for (size_t i = static_cast<size_t>(r.campo) + 1; i < campi.size(); ++i) {
      if (campi[i].formato == formato_campo::testo) {
        return ": is the row short of a number, its '" + std::string(campi[i].nome) +
               "' read early?";
      }
    }
  }
  const size_t punto = testo.find('.');
  // A hint needs exactly one point that is neither first nor last, and only digits, '-' and '.'.
  // Anything else gets no hint.
  if (punto == std::string_view::npos || punto == 0 || punto + 1 >= testo.size() ||
      testo.find_first_not_of("-0123456789.") != std::string_view::npos ||
      testo.find('.', punto + 1) != std::string_view::npos)
    return "";
  const descrizione_campo* f = campo_di(r);
  // Fields not in metres, and texts over 12 characters, get only the generic remark.
  if (f == nullptr || f->unita != "m" || testo.size() > 12)
    return ": fields are whole numbers, with no decimal point";
  // Kilometres to metres: the decimals moved three places.
  std::string decimali(testo.substr(punto + 1));
  if (decimali.size() > 3) return ": positions and lengths are whole metres";
  decimali.resize(3, '0');
  std::string metri(testo.substr(0, punto));
  metri.append(decimali);
  const bool meno = metri.front() == '-';
  size_t zeri = meno ? 1 : 0;
  while (zeri + 1 < metri.size() && metri[zeri] == '0') ++zeri;
  std::string out = ": positions and lengths are whole metres, ";
  if (meno) out.append("-");
  return out.append(metri.substr(zeri)).append("?");
}

std::string buco(std::string_view nome, const reperto& r,
                 const std::array<elemento, slot::numero>& elementi,
                 const contesto_messaggio& c) {
  std::optional<int64_t> metri = metri_di(r);
  if (nome == "cella") return std::to_string(r.cella);
  // The metres come from the row's position, or else from its cell's start. "? m" appears when the
  // finding has neither.
  if (nome == "metri") return metri ? std::to_string(*metri) + " m" : "? m";
  if (nome == "cella_e_metri") {
    // A row's position and the cell it addresses are not the same metre: a
    // signal at 26000 m stands on cell 521, which starts at 26050 m.
    std::string out = "cell " + std::to_string(r.cella) + " at " +
                      std::to_string(int64_t{r.cella} * metri_cella) + " m";
    // The row's position is added only when the row has one and it differs from the cell's start.
    if (r.ha_posizione && int64_t{r.cella} * metri_cella != r.posizione)
      out += ", for the row's position " + std::to_string(r.posizione) + " m";
    return out;
  }
  if (nome == "testo") return std::string(c.testo);
  if (nome == "valore_campo") {
    // A limite equal to motivo::nome_vuoto marks the value as missing altogether.
    return r.limite == static_cast<int64_t>(motivo::nome_vuoto)
               ? "empty"
               : std::to_string(r.valore);
  }
  // A limite of 1 means left-hand. Any other value means right-hand.
  if (nome == "lato") return r.limite == 1 ? "left-hand" : "right-hand";
  if (nome == "perche")
    return r.valore == 1 ? " (the farthest of its approach marks)" : "";
  if (nome == "campo_citato") return campo_citato(r, c.testo);
  if (nome == "decimale") return decimale(r, c.testo);
  if (nome == "blocco") {
    if (r.limite < 0 || static_cast<size_t>(r.limite) >= std::size(blocchi)) return "";
    return "; did you mean '" + std::string(blocchi[r.limite].nome) + "'?";
  }
  if (nome == "letto_come") {
    const auto parole = parole_chiave();
    if (r.valore >= 0 && static_cast<size_t>(r.valore) < parole.size())
      return "a '" + std::string(parole[r.valore].parola) + "' row: its keyword is in it";
    return "a section line, which ends the header";
  }
  if (nome == "segno") {
    // A value stored with the other sign: a descent built as a climb.
    return (r.valore < 0) != (r.limite < 0) ? ", with the other sign" : "";
  }
  if (nome == "campo") return nome_campo(r);
  if (nome == "riga_nota") return c.riga_nota > 0 ? std::to_string(c.riga_nota) : "?";
  if (nome == "motivo") {
    // Outside its field's values: which they are, from the row table.
    if (r.limite == static_cast<int64_t>(motivo::fuori_intervallo) && r.tipo >= 0 &&
        static_cast<size_t>(r.tipo) < std::size(tipi_riga) && r.campo >= 0 &&
        static_cast<size_t>(r.campo) < tipi_riga[r.tipo].campi.size()) {
      const descrizione_campo& f = tipi_riga[r.tipo].campi[static_cast<size_t>(r.campo)];
      const std::string unita = f.unita.empty() ? "" : " " + std::string(f.unita);
      return "it lies outside the values it takes, " + std::to_string(f.ammessi.minimo) +
             " to " + std::to_string(f.ammessi.massimo) + unita;
    }
    return std::string(testo_motivo(r.limite));
  }
  const uint32_t riga = c.riga;
  if (nome == "km") {
    // The kilometric point is shown only when progressiva_di converts the metres against the
    // elements. testo_nota passes a value-initialised elements array.
    std::optional<int64_t> km = metri ? progressiva_di(elementi, *metri) : std::nullopt;
    return km ? std::string(", km ").append(formato_km(*km)) : "";
  }
  if (nome == "valore") return std::to_string(r.valore);
  if (nome == "limite") return std::to_string(r.limite);
  // A context line of 0 means no line is known.
  if (nome == "riga") return riga > 0 ? std::to_string(riga) : "?";
  if (nome == "caratteristica") return std::string(nome_caratteristica(r.valore));
  const auto parole = parole_chiave();
  const bool parola = r.valore >= 0 && static_cast<size_t>(r.valore) < parole.size();
  // A valore outside the keyword table gives "?" for "parola" and nothing for "suggerimento".
  if (nome == "parola") return parola ? std::string(parole[r.valore].parola) : "?";
  if (nome == "suggerimento") {
    return parola ? "; did you mean '" + std::string(parole[r.valore].parola) + "'?" : "";
  }
  if (nome == "sezione") return dove_va(r);
  if (nome == "altre") {
    // One gives " (and 1 more line)", and three give " (and 3 more lines)".
    return r.valore > 0 ? " (and " + std::to_string(r.valore) + " more line" +
                              (r.valore == 1 ? ")" : "s)")
                        : "";
  }
  // An unknown hole stays as written, braces included, so a misspelt hole in a template shows in
  // the output.
  return std::string("{").append(nome).append("}");  // not a hole: kept as written
}

}  // namespace

std::string_view blocco_mancante(const reperto& r) {
  // The block is named only for a misplaced row whose kind belongs to the line body but was found
  // in the header. Every other case gives an empty view.
  if (r.id != reperto_id::riga_fuori_posto || r.tipo < 0 ||
      static_cast<size_t>(r.tipo) >= std::size(tipi_riga))
    return {};
  const tipo_riga& t = tipi_riga[r.tipo];
  if (t.sezione != sezione_riga::corpo_linea ||
      r.limite != sezione_riga::intestazione_linea)
    return {};
  return t.blocco;
}

std::string riempi_modello(std::string_view modello,
                           const std::function<std::string(std::string_view)>& buco) {
  std::string out;
  size_t i = 0;
  while (i < modello.size()) {
    // A '{' with no later '}' ends the scan, and the rest is copied literally. A lone '}' is plain
    // text. The name runs to the first '}', so "{a{b}" passes "a{b". "cell {cella}{km}" with cell
    // 5 and no km gives "cell 5".
    const size_t aperta = modello.find('{', i);
    const size_t chiusa =
        aperta == std::string_view::npos ? aperta : modello.find('}', aperta);
    if (chiusa == std::string_view::npos) {
      out.append(modello.substr(i));
      break;
    }
    out.append(modello.substr(i, aperta - i));
    out.append(buco(modello.substr(aperta + 1, chiusa - aperta - 1)));
    i = chiusa + 1;
  }
  return out;
}

std::string testo_nota(const reperto& r, const contesto_messaggio& c) {
  const std::string_view nota = descrivi(r.id).nota;
  // A finding whose description has no note template gets this fixed wording.
  if (nota.empty()) return "the cell was first taken here";
  return riempi_modello(nota,
                        [&](std::string_view nome) { return buco(nome, r, {}, c); });
}

std::optional<int64_t> metri_di(const reperto& r) {
  // A position is preferred to a cell. A negative cell means there is none, and metri_di returns
  // nullopt.
  if (r.ha_posizione) return r.posizione;
  if (r.cella >= 0) return int64_t{r.cella} * metri_cella;
  return std::nullopt;
}

std::string componi_messaggio(const reperto& r,
                              const std::array<elemento, slot::numero>& elementi,
                              const contesto_messaggio& c) {
  std::string out = riempi_modello(descrivi(r.id).messaggio, [&](std::string_view nome) {
    return buco(nome, r, elementi, c);
  });
  // simili 2 adds " (and 2 more like it in this document)".
  if (r.simili > 0) {
    out += " (and " + std::to_string(r.simili) + " more like it in this document)";
  }
  return out;
}
