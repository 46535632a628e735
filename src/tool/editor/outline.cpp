// The outline of a document: its blocks, and in them the stations by name
// and the signals and slowdowns by kilometre post.
#include "reader/row_kinds.h"
#include "tool/diagnostics/kilometric.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/editor/features.h"
#include "tool/editor/row_text.h"

namespace {

document_symbol symbol(std::string name, symbol_kind kind) {
  document_symbol s;
  s.name = std::move(name);
  s.kind = kind;
  return s;
}

// The symbol of a row inside a block; none for a row that is none.
std::optional<document_symbol> row_symbol(std::string_view line, const pair_landings* p) {
  const tipo_riga* kind = tipo_della_riga(line);
  if (kind == nullptr) return std::nullopt;
  const std::vector<std::string_view> fields = row_fields(line);
  if (kind->id == riga_id::stazione)
    return symbol(std::string(fields.back()), symbol_kind::class_);
  if (kind->id != riga_id::segnale && kind->id != riga_id::rallentamento)
    return std::nullopt;
  // By the kilometre post of the line where the build gave one.
  const std::optional<int64_t> metres =
      fields.size() > 1 ? whole_number(fields[1]) : std::nullopt;
  if (!metres || *metres < 0) return std::nullopt;
  const std::optional<int64_t> km = p ? progressiva_di(p->slots, *metres) : std::nullopt;
  return symbol(std::string(fields[0]) + (km ? " km " + formato_km(*km)
                                             : " at " + std::to_string(*metres) + " m"),
                symbol_kind::event);
}

}  // namespace

std::vector<document_symbol> outline(const feature_document& d) {
  const editor_text& t = d.document.text;
  const auto range = [&](uint32_t l) {
    return text_range{t.position(l, 0, d.encoding),
                      t.position(l, UINT32_MAX, d.encoding)};
  };
  std::vector<document_symbol> blocks;
  for (uint32_t l = 0; l < t.lines(); ++l) {
    const std::string_view line = trimmed_row(t.line_text(l));
    if (!line.empty() && line.front() == '[') {
      if (!blocks.empty()) blocks.back().range.end = range(l - 1).end;
      blocks.push_back(symbol(std::string(line), symbol_kind::name_space));
      blocks.back().range = blocks.back().selection_range = range(l);
      continue;
    }
    if (blocks.empty()) continue;
    std::optional<document_symbol> s = row_symbol(line, d.landings);
    if (!s) continue;
    s->range = s->selection_range = range(l);
    blocks.back().children.push_back(std::move(*s));
  }
  if (!blocks.empty()) blocks.back().range.end = range(t.lines() - 1).end;
  return blocks;
}
