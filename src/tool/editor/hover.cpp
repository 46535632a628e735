// Hover and definition: what the row at the cursor was read as, and the
// findings there.
#include <algorithm>

#include "reader/row_kinds.h"
#include "tool/diagnostics/explanation.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/editor/features.h"
#include "tool/editor/row_text.h"
#include "tool/platform/identifiers.h"

namespace {

std::string unit(const descrizione_campo& c) {
  return c.unita.empty() ? std::string() : std::string(" ").append(c.unita);
}

documento document_kind(const open_document& o) {
  return linea_dal_nome(o.path).empty() ? documento::treno : documento::linea;
}

// The row on its keyword: its kind and each field with its value.
std::string row_text(const tipo_riga& kind, const std::vector<std::string_view>& fields) {
  std::string shown = "**" + std::string(fields[0]) + "** (" + std::string(kind.blocco) +
                      "): " + std::string(kind.significato) + "\n";
  for (size_t k = 0; k < kind.campi.size(); ++k) {
    const descrizione_campo& c = kind.campi[k];
    const std::string value =
        k + 1 < fields.size() ? std::string(fields[k + 1]) : "(missing)";
    shown += "\n- `" + std::string(c.nome) + "` = " + value + unit(c);
  }
  return shown + "\n";
}

// One field: its name, unit, range and meaning, then its value as the row
// holds it.
std::string field_text(const tipo_riga& kind, const std::vector<std::string_view>& fields,
                       size_t field) {
  const descrizione_campo& c = kind.campi[field - 1];
  std::string shown = "**" + std::string(c.nome) + "**, field " + std::to_string(field) +
                      " of `" + std::string(fields[0]) + "`: " + intervallo_campo(c) +
                      unit(c) + "\n\n" + std::string(c.significato) + "\n";
  const std::string value =
      field < fields.size() ? std::string(fields[field]) : std::string("(missing)");
  return shown + "\n**Read as**: `" + std::string(c.nome) + "` = " + value + unit(c) +
         "\n";
}

// The findings at the cursor, explained.
std::string findings_text(const std::vector<diagnostic>& findings, text_position at) {
  std::string shown;
  for (const diagnostic& d : findings) {
    if (!d.range.contains(at) || d.code.empty()) continue;
    const std::optional<std::string> why = spiegazione(d.code);
    shown += "\n---\n**" + d.code + "**: " + d.message + "\n";
    if (why) shown += "\n```\n" + *why + "```\n";
  }
  return shown;
}

}  // namespace

std::optional<std::string> hover(const feature_document& d, text_position at) {
  const editor_text& t = d.document.text;
  if (at.line >= t.lines()) return std::nullopt;
  const std::string_view line = t.line_text(at.line);
  const size_t cursor = t.offset(at, d.encoding) - t.line_start(at.line);
  const std::vector<std::string_view> fields = row_fields(line);
  const auto field = static_cast<size_t>(
      std::count(line.begin(), line.begin() + static_cast<long>(cursor), ','));

  std::string shown;
  const tipo_riga* kind = tipo_della_riga(line);
  if (kind != nullptr && (field == 0 || field - 1 < kind->campi.size())) {
    shown = field == 0 ? row_text(*kind, fields) : field_text(*kind, fields, field);
    // What the build made of the row: its cells and slots with their
    // values (a station's name as decoded, its place, kind and times).
    if (d.landings != nullptr) {
      shown += '\n';
      shown += landing_text(*d.landings, document_kind(d.document), at.line, line);
    }
  }
  std::string found = findings_text(d.findings, at);
  if (shown.empty() && found.size() > 5) found.erase(0, 5);  // no rule before the first
  shown += found;
  if (shown.empty()) return std::nullopt;
  return shown;
}

std::optional<location> definition(const feature_document& d, text_position at) {
  for (const diagnostic& f : d.findings) {
    if (f.range.contains(at) && !f.related.empty()) return f.related.front().where;
  }
  return std::nullopt;
}
