#include "tool/session/source_format.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>

#include "reader/field_reader.h"
#include "reader/keywords.h"
#include "reader/row_kinds.h"
#include "scenario/findings.h"
#include "tool/platform/identifiers.h"
#include "tool/session/in_memory_build.h"
#include "track/binary_files.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view without_leading_blanks(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view trimmed(std::string_view s) {
  s = without_leading_blanks(s);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// One line of the document: its text and the line end after it ("\r\n",
// "\r", "\n" or none at the end of the document).
struct source_line {
  std::string_view text;
  std::string_view end;
};

std::vector<source_line> lines_of(std::string_view bytes) {
  std::vector<source_line> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t stop = start;
    while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
    size_t after = stop;
    if (after < bytes.size()) {
      after +=
          bytes[after] == '\r' && after + 1 < bytes.size() && bytes[after + 1] == '\n'
              ? 2
              : 1;
    }
    lines.push_back(
        {bytes.substr(start, stop - start), bytes.substr(stop, after - stop)});
    start = after;
  }
  return lines;
}

// A line taken for a row: its fields split at the commas, each but the
// keyword without the blanks before it; `tail` is a blank last field after a
// final comma, kept as it is.
struct row_line {
  size_t line = 0;
  std::vector<std::string_view> fields;
  std::optional<std::string_view> tail;
};

bool of_document(const tipo_riga& t, bool line_source) {
  return line_source ? t.sezione != sezione_riga::treno
                     : t.sezione == sezione_riga::treno;
}

// The comma the reader takes for a decimal comma, as it reads the row's
// fields on `text` (every row kind `token` matches reading its own, in the
// table's order): one right after the row's last field, when that holds a
// number (whatever its kind), with a digit right after it ("-4,5"). npos when there is
// none, or when the row does not read its fields whole from this line.
size_t decimal_comma(std::string_view text, std::string_view token, bool line_source) {
  field_reader r{text, 0, documento::nessuno};
  try {
    read_text(r);  // the keyword
    for (const tipo_riga& t : tipi_riga) {
      if (!of_document(t, line_source) || !corrisponde(token, t)) continue;
      for (const descrizione_campo& c : t.campi) {
        if (c.formato != formato_campo::testo) {
          constexpr int64_t widest = int64_t{1} << 41;
          read_number(r, -widest, widest);
        } else {
          read_text(r);
        }
      }
    }
  } catch (const reading_failure&) {
    return std::string_view::npos;
  }
  const size_t comma = r.fine_campo;
  const std::string_view last = text.substr(r.inizio_campo, comma - r.inizio_campo);
  const bool number = !last.empty() && last.find_first_not_of("-0123456789") == last.npos;
  if (number && comma < text.size() && text[comma] == ',' && r.pos == comma + 1 &&
      r.pos < text.size() && text[r.pos] >= '0' && text[r.pos] <= '9')
    return comma;
  return std::string_view::npos;
}

// `glued` is the comma (a byte of `text`) that must stay against the field
// after it, or npos.
row_line split_row(size_t index, std::string_view text, size_t glued) {
  row_line r;
  r.line = index;
  std::vector<std::string_view> raw;
  for (size_t start = 0;;) {
    size_t comma = text.find(',', start);
    // A decimal comma stays with its digits: the reader warns of it only
    // while they stand against it.
    if (comma != std::string_view::npos && comma == glued)
      comma = text.find(',', comma + 1);
    raw.push_back(
        text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  for (const std::string_view f : raw)
    r.fields.push_back(r.fields.empty() ? f : without_leading_blanks(f));
  if (r.fields.size() > 1 && trimmed(raw.back()).empty()) {
    r.tail = raw.back();
    r.fields.pop_back();
  }
  return r;
}

// Whether the reader takes `token` for a row of the document's kind.
bool row_keyword(std::string_view token, bool line_source) {
  // A comment stays as written, even one the reader takes for a row.
  if (token.empty() || token.front() == '#' || token.find('-') != std::string_view::npos)
    return false;
  return std::any_of(std::begin(tipi_riga), std::end(tipi_riga), [&](const tipo_riga& t) {
    return of_document(t, line_source) && corrisponde(token, t);
  });
}

// The rows of one block in columns, written over `out`'s lines.
void align_block(const std::vector<row_line>& rows, std::vector<std::string>& out) {
  if (rows.empty()) return;
  size_t widest = 0;
  for (const row_line& r : rows) widest = std::max(widest, r.fields.size());
  // Where each field starts: one blank past the comma after the widest
  // field before it.
  std::vector<size_t> column(widest, 0);
  for (size_t k = 1; k < widest; ++k) {
    for (const row_line& r : rows) {
      if (r.fields.size() > k)
        column[k] = std::max(column[k], column[k - 1] + r.fields[k - 1].size() + 2);
    }
  }
  for (const row_line& r : rows) {
    std::string text(r.fields[0]);
    for (size_t k = 1; k < r.fields.size(); ++k) {
      text += ',';
      text.append(column[k] - text.size(), ' ');
      text += r.fields[k];
    }
    if (r.tail) {
      text += ',';
      text += *r.tail;
    }
    out[r.line] = std::move(text);
  }
}

// What a build made, as far as formatting may not change it.
struct build_outcome {
  std::string usage;  // prepara_costruzione's refusal
  esito tipo = esito::fatto;
  int32_t numero_errore = 0;
  std::string plan, scenario, track;  // the files' images, when it built
  // Each finding as (kind, document, line), by document and line. Tabs are
  // left out: formatting replaces the ones before a field.
  std::vector<std::tuple<int, int, size_t>> findings;
};

build_outcome build_of(const source_document& line, const source_document& train) {
  build_outcome b;
  opzioni_build o;
  o.sorgente_linea = line.path;
  o.sorgente_treno = train.path;
  auto c = std::make_unique<costruzione_in_memoria>();
  b.usage = prepara_costruzione(o, *c);
  if (!b.usage.empty()) return b;
  c->st.avvisi_per_genere = 0;  // every warning at its own row
  c->testo_linea = line.bytes;
  c->testo_treno = train.bytes;
  costruisci_testi(o, *c);
  b.tipo = c->esito.tipo;
  b.numero_errore = c->esito.numero_errore;
  if (b.tipo == esito::fatto) {
    if (c->st.salva_linea != 0) b.plan = immagine_tracciato(c->st.tracciato);
    b.scenario = immagine_elementi(c->st.elementi);
    b.track = immagine_percorso(c->st.percorso);
  }
  // Lines counted once per document, then looked up.
  std::vector<size_t> starts[3];
  const std::string_view texts[3] = {{}, c->testo_linea, c->testo_treno};
  for (int d = 1; d <= 2; ++d) {
    starts[d].push_back(0);
    const std::string_view t = texts[d];
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\n' || (t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n')))
        starts[d].push_back(i + 1);
    }
  }
  for (const reperto& r : c->reperti) {
    if (r.id == reperto_id::tabulazione) continue;
    const int d = static_cast<int>(r.dove.doc);
    const size_t line_number =
        d == 0 ? 0
               : static_cast<size_t>(std::upper_bound(starts[d].begin(), starts[d].end(),
                                                      size_t{r.dove.inizio}) -
                                     starts[d].begin());
    b.findings.emplace_back(static_cast<int>(r.id), d, line_number);
  }
  std::sort(b.findings.begin(), b.findings.end(), [](const auto& x, const auto& y) {
    return std::tuple(std::get<1>(x), std::get<2>(x), std::get<0>(x)) <
           std::tuple(std::get<1>(y), std::get<2>(y), std::get<0>(y));
  });
  return b;
}

// "" when both builds made the same, else what differs.
std::string difference(const build_outcome& before, const build_outcome& after,
                       const source_document& line, const source_document& train) {
  if (before.tipo != after.tipo || before.numero_errore != after.numero_errore)
    return "whether the pair builds";
  if (before.plan != after.plan) return "the line plan file";
  if (before.scenario != after.scenario) return "the scenario file";
  if (before.track != after.track) return "the track file";
  // The first finding one build has and the other has not.
  using finding = std::tuple<int, int, size_t>;
  const auto by_place = [](const finding& x, const finding& y) {
    return std::tuple(std::get<1>(x), std::get<2>(x), std::get<0>(x)) <
           std::tuple(std::get<1>(y), std::get<2>(y), std::get<0>(y));
  };
  for (const bool gone : {true, false}) {
    const std::vector<finding>& from = gone ? before.findings : after.findings;
    const std::vector<finding>& other = gone ? after.findings : before.findings;
    std::vector<finding> only;
    std::set_difference(from.begin(), from.end(), other.begin(), other.end(),
                        std::back_inserter(only), by_place);
    if (only.empty()) continue;
    const finding& f = only.front();
    return "the findings ('" +
           std::string(descrivi(static_cast<reperto_id>(std::get<0>(f))).nome) +
           "' at line " + std::to_string(std::get<2>(f)) + " of '" +
           (std::get<1>(f) == 1 ? line.path : train.path) + "' would " +
           (gone ? "go" : "come");
  }
  return "";
}

}  // namespace

std::string aligned_columns(std::string_view bytes, bool line_source) {
  const std::vector<source_line> lines = lines_of(bytes);
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const source_line& l : lines) out.emplace_back(l.text);

  bool started = false;  // past the line holding "[generale]"
  std::vector<row_line> block;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    const std::string_view token = trimmed(text.substr(0, text.find(',')));
    if (!started) {
      started = contiene_nc(token, "[generale]");
      continue;
    }
    if (riga_sezione(token)) {
      align_block(block, out);
      block.clear();
      continue;
    }
    if (text.find(',') != std::string_view::npos && row_keyword(token, line_source))
      block.push_back(split_row(i, text, decimal_comma(text, token, line_source)));
  }
  align_block(block, out);

  std::string result;
  result.reserve(bytes.size() + bytes.size() / 4);
  for (size_t i = 0; i < lines.size(); ++i) {
    result += out[i];
    result += lines[i].end;
  }
  return result;
}

std::string build_unchanged(const source_document& doc, std::string_view changed,
                            const std::vector<source_document>& partners) {
  const bool line_source = !linea_dal_nome(doc.path).empty();
  if (partners.empty()) {
    return line_source ? "there is no train source of its line beside it to build it with"
                       : "there is no line source beside it to build it with (a train "
                         "source is named <line>_<train>-.txt beside <line>_linea.txt)";
  }
  const source_document after_doc{doc.path, std::string(changed)};
  for (const source_document& p : partners) {
    const source_document& line = line_source ? doc : p;
    const source_document& train = line_source ? p : doc;
    const build_outcome before = build_of(line, train);
    if (!before.usage.empty()) return before.usage;
    const build_outcome after =
        line_source ? build_of(after_doc, train) : build_of(line, after_doc);
    const std::string what = difference(before, after, line, train);
    if (!what.empty()) {
      return "formatting would change " + what + " in the build with '" + p.path +
             "'; the document is left as it is";
    }
  }
  return "";
}

formatted_source format_source(const source_document& doc,
                               const std::vector<source_document>& partners) {
  formatted_source f;
  f.bytes = doc.bytes;
  if (doc.bytes.find('\0') != std::string::npos) {
    f.refusal =
        "it holds NUL bytes, so it is no Windows-1252 text whose blanks can be moved";
    return f;
  }
  std::string formatted = aligned_columns(doc.bytes, !linea_dal_nome(doc.path).empty());
  if (formatted == doc.bytes) return f;
  f.refusal = build_unchanged(doc, formatted, partners);
  if (!f.refusal.empty()) return f;
  f.bytes = std::move(formatted);
  f.changed = true;
  return f;
}
