/*
 * Builds the text printed when a user asks for an explanation: of a finding, of a row keyword or
 * of a block, plus an index of all of them and a near-name suggestion for a word that matches
 * nothing. spiegazione looks the word up among findings first, by name, by -W option or by number.
 * Only when none matches and the word is not all digits does it try row keywords and then blocks.
 * Each finding's text comes from spiega_reperto, which joins a heading, the message template with
 * its holes named, the wrapped explanation, the example and the rows it concerns. nome_vicino
 * scores the lower-cased word against finding names, keywords and bracketless block names.
 */
#include "tool/diagnostics/explanation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "reader/keywords.h"
#include "reader/row_kinds.h"
#include "scenario/findings.h"
#include "tool/diagnostics/message.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/diagnostics/selection.h"

namespace {

// The enumerator `numero` counts the findings. Every loop here runs 0 to numero_reperti - 1 and
// turns the index back into a reperto_id to look the finding up.
constexpr size_t numero_reperti = static_cast<size_t>(reperto_id::numero);

const descrizione_reperto& reperto_n(size_t i) {
  return descrivi(static_cast<reperto_id>(i));
}

std::string minuscole(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  // UTF-8 bytes of accented letters pass through it as 128–255.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Holes of a message as the author reads them in an explanation.
std::string senza_buchi(std::string_view modello) {
  return riempi_modello(modello, [](std::string_view buco) -> std::string {
    // Holes that only add an optional clause become nothing, so the template reads as a plain
    // sentence: "{cella}{km}" becomes "<cell>".
    if (buco == "km" || buco == "suggerimento" || buco == "altre") return "";  // optional
    if (buco == "metri") return "<metres> m";
    if (buco == "perche") return "";
    if (buco == "cella_e_metri") return "cell <cell> at <metres> m";
    // The holes by what they hold, in the words of the messages.
    static constexpr std::pair<std::string_view, std::string_view> nomi[] = {
        {"cella", "cell"},
        {"valore", "value"},
        {"limite", "limit"},
        {"riga", "line"},
        {"riga_nota", "line"},
        {"testo", "text"},
        {"parola", "keyword"},
        {"campo", "field"},
        {"motivo", "reason"},
        {"sezione", "where it is read"},
        {"caratteristica", "feature"},
        {"valore_campo", "value"},
        {"lato", "side"}};
    for (const auto& [buco_nome, parola] : nomi) {
      if (buco == buco_nome) return std::string("<").append(parola).append(">");
    }
    // A hole not in the table is shown by its own name, so "{foo}" reads "<foo>".
    return std::string("<").append(buco).append(">");
  });
}

// `testo` in lines of at most `larghezza` characters, each indented by two.
std::string a_capo(std::string_view testo, size_t larghezza = 76) {
  // Greedy wrap on single spaces. With larghezza 10, "aaa bbb ccc" gives "  aaa bbb\n  ccc\n": 7 +
  // 1 + 3 = 11 > 10 sends ccc down. A word longer than larghezza stands alone on its own line, and
  // empty text gives an empty string.
  std::string out, riga;
  size_t i = 0;
  while (i < testo.size()) {
    const size_t spazio = testo.find(' ', i);
    const std::string_view parola = testo.substr(
        i, spazio == std::string_view::npos ? std::string_view::npos : spazio - i);
    // The riga.empty() test keeps an overlong first word from emitting an empty line before it.
    if (!riga.empty() && riga.size() + 1 + parola.size() > larghezza) {
      out += "  " + riga + "\n";
      riga.clear();
    }
    if (!riga.empty()) riga += ' ';
    riga += parola;
    if (spazio == std::string_view::npos) break;
    i = spazio + 1;
  }
  if (!riga.empty()) out += "  " + riga + "\n";
  return out;
}

std::string spiega_reperto(const descrizione_reperto& d) {
  std::string out(d.nome);
  out += " (" + std::string(severity_word(livello_predefinito(d)));
  if (d.errore_predefinito) out += " by default";
  const int32_t numero = numero_reperto(d.id);
  // A status code is shown in preference to an error box number, so at most one of the two
  // appears: "signal-cell-taken (error, status 16)".
  if (d.codice != 0) {
    out += ", status " + std::to_string(d.codice);
  } else if (numero != 0) {
    out += ", error box " + std::to_string(numero);
  }
  // The -W option depends on the finding's own level rather than its default level: "tab (warning,
  // -Wtab)".
  if (d.livello == severity::warning) out += ", -W" + std::string(d.nome);
  out += ")\n" + a_capo(senza_buchi(d.messaggio)) + "\n" + a_capo(d.spiegazione);
  if (!d.esempio.empty()) {
    out += "\n  For example:\n";
    for (std::string_view r : righe_esempio(d.esempio))
      out.append("    ").append(r).append("\n");
  }
  // The rows it concerns, each as the reference names its fields.
  const std::vector<const tipo_riga*> righe = righe_del_reperto(d);
  if (!righe.empty()) {
    out += "\n  The rows it concerns (scenario explain KEYWORD tells more):\n";
    for (const tipo_riga* t : righe) out += "    " + riga_dei_campi(*t) + "\n";
  }
  // The trailing blank line separates findings when spiegazione joins several, as for a status
  // code shared by many.
  return out + "\n";
}

}  // namespace

// One padded line per finding (name to 40 columns, default severity to 8), then every row keyword,
// then the block names. A block name already in the list built so far is not added again, so a
// block of both documents shows once.
std::string indice_spiegazioni() {
  std::string out =
      "Every finding the tool reports, by name (status code in brackets):\n";
  for (size_t i = 0; i < numero_reperti; ++i) {
    const descrizione_reperto& d = reperto_n(i);
    // snprintf cuts a line longer than the buffer short rather than writing past it.
    char riga[128];
    std::snprintf(riga, sizeof riga, "  %-40s %-8s", std::string(d.nome).c_str(),
                  std::string(severity_word(livello_predefinito(d))).c_str());
    out += riga;
    if (const int32_t n = numero_reperto(d.id); n != 0)
      out += " [" + std::to_string(n) + "]";
    out += "\n";
  }
  std::string parole;
  for (const tipo_riga& t : tipi_riga)
    parole += (parole.empty() ? "" : ", ") +
              std::string(parole_chiave()[static_cast<size_t>(t.parola)].parola);
  std::string nomi_blocchi;
  for (const blocco_documento& b : blocchi) {
    if (nomi_blocchi.find(b.nome) == std::string::npos)
      nomi_blocchi += (nomi_blocchi.empty() ? "" : ", ") + std::string(b.nome);
  }
  out += "\nThe rows of the documents, by keyword:\n" + a_capo(parole + ".");
  out += "\nThe blocks of the documents:\n" + a_capo(nomi_blocchi + ".");
  out +=
      "\n'scenario explain NAME', 'scenario explain CODE', 'scenario explain KEYWORD' or "
      "'scenario explain BLOCK' tells more.\n";
  return out;
}

std::optional<std::string> spiegazione(std::string_view parola) {
  std::string out;
  // At most 9 digits, so any numeric word fits an int32. "99999999999" is not numeric and is then
  // sought as a word.
  const bool numerico = !parola.empty() && parola.size() <= 9 &&
                        parola.find_first_not_of("0123456789") == std::string_view::npos;
  const std::string_view nome = parola.starts_with("-W") ? parola.substr(2) : parola;
  for (size_t i = 0; i < numero_reperti; ++i) {
    const descrizione_reperto& d = reperto_n(i);
    const int32_t n = numero_reperto(d.id);
    // Numbers are compared as decimal text, so "016" matches nothing. n != 0 keeps "0" from
    // matching findings with no number. Every match is appended, which is how one code lists
    // several findings.
    if ((numerico && n != 0 && std::to_string(n) == parola) || d.nome == nome)
      out += spiega_reperto(d);
  }
  // tipo_per_parola is asked first, so a word naming both a row kind and a block explains the row.
  // A block name can match blocks of both documents, and their references are joined.
  if (out.empty() && !numerico) {
    if (const tipo_riga* t = tipo_per_parola(parola)) {
      out = come_testo(riferimento_riga(*t)) + "\n";
    } else if (const auto b = blocchi_per_parola(parola); !b.empty()) {
      riferimento r;
      for (const blocco_documento* x : b) {
        const riferimento uno = riferimento_blocchi(x->del_treno, x->nome);
        r.insert(r.end(), uno.begin(), uno.end());
      }
      out = come_testo(r) + "\n";
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::string nome_vicino(std::string_view parola) {
  const std::string p = minuscole(parola);
  // A candidate must be at most a quarter of the word's length away, and at least 1. "stazzione"
  // (9 letters, threshold 2) gets "stazione". Only a strictly smaller distance replaces the best,
  // so ties keep the earliest candidate: findings, then keywords, then blocks.
  const size_t soglia = std::max<size_t>(1, p.size() / 4);
  std::string migliore;
  size_t minima = soglia + 1;
  const auto prova = [&](std::string_view candidato) {
    const size_t d = distanza(p, candidato);
    if (d < minima) {
      minima = d;
      migliore = candidato;
    }
  };
  for (size_t i = 0; i < numero_reperti; ++i) prova(reperto_n(i).nome);
  for (const parola_chiave_riga& k : parole_chiave()) prova(k.parola);
  // Block names are stored with their brackets. Dropping the first and last character compares
  // "[curve]" as "curve".
  for (const blocco_documento& b : blocchi) prova(b.nome.substr(1, b.nome.size() - 2));
  return migliore;
}
