#include "tool/editor/row_completion.h"

#include <algorithm>
#include <string>

#include "reader/row_kinds.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/editor/row_text.h"

using nlohmann::json;

namespace {

// The protocol's kinds of completion item.
constexpr int field_item = 5;
constexpr int value_item = 20;  // an enumeration member

// A field takes a few fixed values when its range holds no more than this
// many and each has a meaning of its own.
constexpr int64_t few_values = 5;

}  // namespace

json field_completion(std::string_view line, std::string_view before) {
  json items = json::array();
  const tipo_riga* kind = tipo_della_riga(line);
  if (kind == nullptr) return items;
  const auto field = static_cast<size_t>(std::count(before.begin(), before.end(), ','));
  if (field == 0 || field > kind->campi.size()) return items;
  const descrizione_campo& c = kind->campi[field - 1];
  // The keyword as the row writes it ("curvad3", not "curvas1").
  const std::string keyword(trimmed_row(line.substr(0, line.find(','))));
  const std::string unit = c.unita.empty() ? "" : std::string(" ").append(c.unita);
  std::string documentation =
      std::string(c.significato) + "\n\n" + std::string(c.effetto);
  items.push_back({{"label", std::string(c.nome)},
                   {"kind", field_item},
                   {"detail", "field " + std::to_string(field) + " of " + keyword + ": " +
                                  intervallo_campo(c) + unit},
                   {"documentation", {{"kind", "markdown"}, {"value", documentation}}},
                   // Accepted, the name stands as a placeholder to type over.
                   {"insertText", "${1:" + std::string(c.nome) + "}"},
                   {"insertTextFormat", 2},
                   {"sortText", "0"}});
  if (!c.ammessi.esiste() || c.valori.empty() ||
      c.ammessi.massimo - c.ammessi.minimo >= few_values)
    return items;
  for (int64_t v = c.ammessi.minimo; v <= c.ammessi.massimo; ++v) {
    const auto meaning =
        std::find_if(c.valori.begin(), c.valori.end(),
                     [&](const valore_campo& m) { return m.da <= v && v <= m.a; });
    if (meaning == c.valori.end()) continue;
    items.push_back(
        {{"label", std::to_string(v)},
         {"kind", value_item},
         {"detail", std::string(c.nome) + " = " + std::to_string(v) + unit},
         {"documentation", std::string(meaning->significato)},
         {"sortText", std::string("1").append(std::to_string(v - c.ammessi.minimo))}});
  }
  return items;
}
