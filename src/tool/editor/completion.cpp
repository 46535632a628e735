// Completion: block names, the keywords of a block with their fields as
// placeholders, and inside a row the field at the cursor and its values.
#include <algorithm>
#include <cctype>

#include "reader/row_kinds.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/editor/features.h"
#include "tool/editor/row_text.h"
#include "tool/platform/identifiers.h"

namespace {

// A field takes a few fixed values when its range holds no more than this
// many and each has a meaning of its own.
constexpr int64_t few_values = 5;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The field at the cursor as an item (its name, range and unit, meaning),
// then its fixed values. Nothing for a line that is no row or past its last
// field.
std::vector<completion_item> field_completion(std::string_view line,
                                              std::string_view before) {
  std::vector<completion_item> items;
  const tipo_riga* kind = tipo_della_riga(line);
  if (kind == nullptr) return items;
  const auto field = static_cast<size_t>(std::count(before.begin(), before.end(), ','));
  if (field == 0 || field > kind->campi.size()) return items;
  const descrizione_campo& c = kind->campi[field - 1];
  // The keyword as the row writes it ("curvad3", not "curvas1").
  const std::string keyword(trimmed_row(line.substr(0, line.find(','))));
  const std::string unit = c.unita.empty() ? "" : std::string(" ").append(c.unita);
  // Accepted, the name stands as a placeholder to type over.
  items.push_back({std::string(c.nome), completion_item_kind::field,
                   "field " + std::to_string(field) + " of " + keyword + ": " +
                       intervallo_campo(c) + unit,
                   std::string(c.significato) + "\n\n" + std::string(c.effetto), true,
                   "${1:" + std::string(c.nome) + "}", insert_text_format::snippet, "0"});
  if (!c.ammessi.esiste() || c.valori.empty() ||
      c.ammessi.massimo - c.ammessi.minimo >= few_values)
    return items;
  for (int64_t v = c.ammessi.minimo; v <= c.ammessi.massimo; ++v) {
    const auto meaning =
        std::find_if(c.valori.begin(), c.valori.end(),
                     [&](const valore_campo& m) { return m.da <= v && v <= m.a; });
    if (meaning == c.valori.end()) continue;
    items.push_back({std::to_string(v), completion_item_kind::enum_member,
                     std::string(c.nome) + " = " + std::to_string(v) + unit,
                     std::string(meaning->significato), false, "",
                     insert_text_format::plain_text,
                     std::string("1").append(std::to_string(v - c.ammessi.minimo))});
  }
  return items;
}

// The block the line is in: the nearest block line above it; none for a
// block of the other document, or none at all.
const blocco_documento* block_of(const editor_text& t, uint32_t line, bool in_train) {
  for (uint32_t l = line; l-- > 0;) {
    const std::string name = lower(trimmed_row(t.line_text(l)));
    if (name.empty() || name.front() != '[') continue;
    for (const blocco_documento& b : blocchi) {
      if (b.del_treno == in_train && b.nome == name) return &b;
    }
    return nullptr;
  }
  return nullptr;
}

// A keyword's spelling with its fields as placeholders.
completion_item keyword_item(const tipo_riga& k, std::string_view spelling) {
  std::string snippet(spelling);
  for (size_t f = 0; f < k.campi.size(); ++f)
    snippet += ", ${" + std::to_string(f + 1) + ":" + std::string(k.campi[f].nome) + "}";
  return {std::string(spelling),
          completion_item_kind::keyword,
          riga_dei_campi(k),
          std::string(k.significato),
          false,
          snippet,
          insert_text_format::snippet,
          ""};
}

}  // namespace

std::vector<completion_item> completion(const feature_document& d, text_position at) {
  const editor_text& t = d.document.text;
  std::vector<completion_item> items;
  if (at.line >= t.lines()) return items;
  const std::string_view line = t.line_text(at.line);
  const std::string_view before =
      line.substr(0, t.offset(at, d.encoding) - t.line_start(at.line));
  if (before.find(',') != std::string_view::npos) return field_completion(line, before);
  const bool in_train = linea_dal_nome(d.document.path).empty();
  if (trimmed_row(before).substr(0, 1) == "[") {
    // The block names of this document.
    for (const blocco_documento& b : blocchi) {
      if (b.del_treno == in_train)
        items.push_back({std::string(b.nome), completion_item_kind::module,
                         std::string(b.significato), "", false, "",
                         insert_text_format::plain_text, ""});
    }
    return items;
  }
  // The keywords valid in the block, each with its fields as placeholders.
  const blocco_documento* block = block_of(t, at.line, in_train);
  for (const tipo_riga& k : tipi_riga) {
    const bool here = block != nullptr
                          ? std::find(block->righe.begin(), block->righe.end(), k.id) !=
                                block->righe.end()
                          : (k.sezione == sezione_riga::treno) == in_train;
    if (!here) continue;
    for (size_t g = 0; g < k.numero_grafie(); ++g)
      items.push_back(keyword_item(k, k.grafie[g]));
  }
  return items;
}
