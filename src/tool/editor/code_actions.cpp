#include "tool/editor/code_actions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/keywords.h"

using nlohmann::json;

namespace {

json position_json(text_position p) {
  return {{"line", p.line}, {"character", p.character}};
}

json range_json(text_position from, text_position to) {
  return {{"start", position_json(from)}, {"end", position_json(to)}};
}

// A range of the protocol, or nothing when it is not one.
std::optional<std::pair<text_position, text_position>> range_of(const json& r) {
  const auto point = [](const json& p) -> std::optional<text_position> {
    if (!p.is_object() || !p.contains("line") || !p.contains("character") ||
        !p["line"].is_number_unsigned() || !p["character"].is_number_unsigned())
      return std::nullopt;
    return text_position{p["line"].get<uint32_t>(), p["character"].get<uint32_t>()};
  };
  if (!r.is_object() || !r.contains("start") || !r.contains("end")) return std::nullopt;
  const auto from = point(r["start"]), to = point(r["end"]);
  if (!from || !to) return std::nullopt;
  return std::make_pair(*from, *to);
}

// The bytes of `t` a range covers, as offsets.
std::pair<size_t, size_t> offsets(const editor_text& t, text_position from,
                                  text_position to, position_encoding e) {
  const size_t a = t.offset(from, e);
  return {a, std::max(a, t.offset(to, e))};
}

// The text a range covers; nothing for a range that is not one.
std::optional<std::string_view> covered(const editor_text& t, const json& range,
                                        position_encoding e) {
  const auto r = range_of(range);
  if (!r) return std::nullopt;
  const auto [a, b] = offsets(t, r->first, r->second, e);
  return std::string_view(t.text()).substr(a, b - a);
}

uint32_t characters(std::string_view utf8) {
  return static_cast<uint32_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The position of the byte `at` of the text (a character's first byte).
text_position at_byte(const editor_text& t, size_t at, position_encoding e) {
  uint32_t low = 0, high = t.lines() - 1;
  while (low < high) {
    const uint32_t middle = (low + high + 1) / 2;
    if (t.line_start(middle) <= at)
      low = middle;
    else
      high = middle - 1;
  }
  const std::string_view before =
      std::string_view(t.text()).substr(t.line_start(low), at - t.line_start(low));
  return t.position(low, characters(before), e);
}

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string digits(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

struct fix {
  std::string title;
  bool preferred = true;
  json edits = json::array();

  void replace(text_position from, text_position to, std::string_view old,
               std::string with) {
    edits.push_back({{"range", range_json(from, to)},
                     {"newText", std::move(with)},
                     {"oldText", old}});
  }
};

// Every tab written as a space. Sure where each tab stands among the blanks
// between fields (the reader takes it for a blank); a tab inside a name or
// a word would change it, so that fix is offered but not preferred.
std::optional<fix> tabs_to_spaces(const editor_text& t, position_encoding e) {
  const std::string_view s = t.text();
  fix f;
  f.title = "Replace the tabs with spaces";
  for (size_t i = s.find('\t'); i != std::string_view::npos; i = s.find('\t', i + 1)) {
    size_t left = i, right = i + 1;
    while (left > 0 && blank(s[left - 1])) --left;
    while (right < s.size() && blank(s[right])) ++right;
    const bool edge_left =
        left == 0 || s[left - 1] == ',' || s[left - 1] == '\n' || s[left - 1] == '\r';
    const bool edge_right =
        right == s.size() || s[right] == ',' || s[right] == '\n' || s[right] == '\r';
    if (!edge_left && !edge_right) f.preferred = false;
    f.replace(at_byte(t, i, e), at_byte(t, i + 1, e), "\t", " ");
  }
  if (f.edits.empty()) return std::nullopt;
  return f;
}

// Every lone CR or LF written as CR LF, where the text holds CR LF line
// ends already (mixed ends). A text of LF ends only has them from the
// editor's line-end setting, which an edit does not change: no fix.
std::optional<fix> line_ends_to_crlf(const editor_text& t, position_encoding e) {
  const std::string_view s = t.text();
  if (s.find("\r\n") == std::string_view::npos) return std::nullopt;
  fix f;
  f.title = "End every line with CR LF";
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (s[i] != '\r' && s[i] != '\n') continue;
    f.replace(at_byte(t, i, e), at_byte(t, i + 1, e), s.substr(i, 1), "\r\n");
  }
  if (f.edits.empty()) return std::nullopt;
  return f;
}

// A header row found in the body, moved to the end of the header: its line
// taken out and put before the first section line after "[generale]", where
// the reader ends the header. None when the text shows no such line before
// the row.
std::optional<fix> moved_to_header(const editor_text& t, uint32_t row,
                                   position_encoding e) {
  const auto first_field = [&](uint32_t l) {
    const std::string_view s = t.line_text(l);
    return s.substr(0, s.find(','));
  };
  uint32_t l = 0;
  while (l < row && !contiene_nc(first_field(l), "[generale]")) ++l;
  for (++l; l < row && !riga_sezione(first_field(l)); ++l) {
  }
  if (l >= row) return std::nullopt;
  const std::string_view line = t.line_text(row);
  const bool last = row + 1 >= t.lines();
  const std::string end = t.text().find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const size_t from = t.line_start(row);
  const size_t to = last ? t.text().size() : t.line_start(row + 1);
  fix f{"Move this header row up to the end of the header"};
  const text_position section{l, 0};
  f.replace(section, section, "", std::string(line) + end);
  f.replace({row, 0}, last ? t.position(row, UINT32_MAX, e) : text_position{row + 1, 0},
            std::string_view(t.text()).substr(from, to - from), "");
  return f;
}

// The findings whose place is text the build passes over: a row or line it
// does not read, fields left over, the blanks a name loses. Not an overwritten feature:
// the finding stands at the row that wins, and what is lost is elsewhere.
constexpr std::array ignored_text = {
    reperto_id::riga_sconosciuta, reperto_id::parola_quasi, reperto_id::maiuscole,
    reperto_id::riga_fuori_posto, reperto_id::campi_in_piu, reperto_id::riga_col_trattino,
    reperto_id::spazi_finali,
};

}  // namespace

void add_editor_side(json& diagnostic, const rendered_diagnostic& r, const editor_text& t,
                     position_encoding e) {
  if (!r.place || r.place->document == documento::nessuno) return;
  const auto range = range_of(diagnostic["range"]);
  if (!range) return;
  const auto [from, to] = *range;
  const auto [a, b] = offsets(t, from, to, e);
  const std::string_view span = std::string_view(t.text()).substr(a, b - a);
  bool tagged =
      std::find(ignored_text.begin(), ignored_text.end(), r.id) != ignored_text.end();

  std::optional<fix> f;
  switch (r.id) {
    case reperto_id::maiuscole: {
      // The keyword in lower case, the only case it matches in.
      const std::string lower = ascii_lower(span);
      if (lower == span || from.line != to.line) break;
      f = fix{"Write '" + lower + "' in lower case"};
      f->replace(from, to, span, lower);
      break;
    }
    case reperto_id::spazi_finali: {
      // The finding lies on the blanks the build drops: dropped from the text.
      if (span.empty() || span.find_first_not_of(" \t") != std::string_view::npos ||
          from.line != to.line) {
        tagged = false;  // no blanks to speak of: the name is not ignored
        break;
      }
      f = fix{"Remove the blanks at the end of the name"};
      f->replace(from, to, span, "");
      break;
    }
    case reperto_id::parola_quasi: {
      // The nearest keyword, where it keeps what the word's digits say (a
      // curve's radius class, the repetition's number of codes).
      if (r.keyword.empty() || from.line != to.line || digits(span) != digits(r.keyword))
        break;
      f = fix{"Change to '" + std::string(r.keyword) + "'"};
      f->replace(from, to, span, std::string(r.keyword));
      break;
    }
    case reperto_id::virgola_decimale:
    case reperto_id::velocita_arrotondata: {
      // Fields are whole numbers, speeds kept in steps of 5 km/h: what was
      // written has no form. The value the build keeps is the nearest
      // (a decimal cut, a speed rounded); writing it leaves the build as it
      // is. Rounding the other way may be what was meant, so this fix is not
      // the preferred one.
      if (!r.value_built || from.line != to.line) break;
      const std::string whole = std::to_string(*r.value_built);
      f = fix{"Write " + whole + ", the value the build keeps", false};
      f->replace(from, to, span, whole);
      break;
    }
    case reperto_id::tabulazione:
      f = tabs_to_spaces(t, e);
      break;
    case reperto_id::fine_riga_isolata:
      f = line_ends_to_crlf(t, e);
      break;
    case reperto_id::riga_fuori_posto: {
      if (r.header_row_in_body) {
        f = moved_to_header(t, from.line, e);
        break;
      }
      // The block line the header lacks, on a line of its own before the row.
      if (r.missing_block.empty()) break;
      const std::string end = t.text().find("\r\n") != std::string::npos ? "\r\n" : "\n";
      const text_position line_start{from.line, 0};
      f = fix{"Insert the block line '" + std::string(r.missing_block) +
              "' before this row"};
      f->replace(line_start, line_start, "", std::string(r.missing_block) + end);
      break;
    }
    default:
      break;
  }
  if (tagged) diagnostic["tags"] = json::array({tag_unnecessary});
  if (f) {
    const std::optional<std::string_view> at = covered(t, diagnostic["range"], e);
    diagnostic["data"] = {{"fix",
                           {{"title", f->title},
                            {"preferred", f->preferred},
                            {"edits", f->edits},
                            {"at", diagnostic["range"]},
                            {"found", at ? std::string(*at) : std::string()}}}};
  }
}

namespace {

// The fix a diagnostic carries, when the text still holds what it replaces
// (the document may have changed since it was built).
const json* still_fits(const json& d, const editor_text& t, position_encoding e) {
  if (!d.is_object() || !d.contains("data") || !d["data"].is_object() ||
      !d["data"].contains("fix"))
    return nullptr;
  const json& f = d["data"]["fix"];
  if (!f.is_object() || !f.contains("edits") || !f["edits"].is_array() ||
      !f.contains("title") || !f["title"].is_string() || !f.contains("at"))
    return nullptr;
  // The finding's range as built: a client may send it back otherwise
  // counted.
  const std::optional<std::string_view> at = covered(t, f["at"], e);
  if (!at || !f.contains("found") || !f["found"].is_string() || *at != f["found"])
    return nullptr;
  for (const json& edit : f["edits"]) {
    if (!edit.is_object() || !edit.contains("range") || !edit.contains("oldText") ||
        !edit["oldText"].is_string() || !edit.contains("newText") ||
        !edit["newText"].is_string())
      return nullptr;
    const std::optional<std::string_view> old = covered(t, edit["range"], e);
    if (!old || *old != edit["oldText"]) return nullptr;
  }
  return &f;
}

json edits_without_old_text(const json& edits) {
  json out = json::array();
  for (const json& edit : edits) {
    out.push_back({{"range", edit["range"]}, {"newText", edit["newText"]}});
  }
  return out;
}

}  // namespace

json offered_actions(const json& diagnostics, const json& only, const std::string& uri,
                     const editor_text& t, position_encoding e, const json& published) {
  const auto admits = [&](std::string_view kind) {
    if (!only.is_array()) return true;
    for (const json& k : only) {
      if (!k.is_string()) continue;
      const std::string asked = k.get<std::string>();
      if (kind == asked || kind.starts_with(asked + ".")) return true;
    }
    return false;
  };
  // The client's diagnostic, or the one published with the same code and
  // range where the client kept no data.
  const auto with_data = [&](const json& d) -> const json& {
    if (d.is_object() && d.contains("data")) return d;
    for (const json& p : published) {
      if (d.is_object() && p.value("code", "") == d.value("code", "-") &&
          d.contains("range") && p["range"] == d["range"])
        return p;
    }
    return d;
  };

  json actions = json::array();
  if (admits("quickfix") && diagnostics.is_array()) {
    for (const json& d : diagnostics) {
      if (!d.is_object() || d.value("source", "") != "scenario") continue;
      const json* f = still_fits(with_data(d), t, e);
      if (f == nullptr) continue;
      actions.push_back(
          {{"title", (*f)["title"]},
           {"kind", "quickfix"},
           {"diagnostics", json::array({d})},
           {"isPreferred", f->value("preferred", false)},
           {"edit", {{"changes", {{uri, edits_without_old_text((*f)["edits"])}}}}}});
    }
  }

  if (!admits("source.fixAll")) return actions;
  // Every sure fix of the document at once; where two would touch the same
  // text, the first.
  struct placed {
    size_t from, to;
    json edit;
  };
  std::vector<placed> edits;
  json fixed = json::array();
  for (const json& d : published) {
    const json* f = still_fits(d, t, e);
    if (f == nullptr || !f->value("preferred", false)) continue;
    fixed.push_back(d);
    for (const json& edit : (*f)["edits"]) {
      const auto r = range_of(edit["range"]);
      const auto [a, b] = offsets(t, r->first, r->second, e);
      edits.push_back({a, b, {{"range", edit["range"]}, {"newText", edit["newText"]}}});
    }
  }
  const bool asked = only.is_array();
  if (fixed.empty() || (!asked && fixed.size() < 2)) return actions;
  std::stable_sort(edits.begin(), edits.end(),
                   [](const placed& x, const placed& y) { return x.from < y.from; });
  json kept = json::array();
  size_t end = 0;
  bool any = false;
  for (const placed& p : edits) {
    if (any && (p.from < end || (p.from == end && p.from == p.to))) continue;
    kept.push_back(p.edit);
    end = p.to;
    any = true;
  }
  actions.push_back({{"title", "Apply every sure fix"},
                     {"kind", "source.fixAll"},
                     {"diagnostics", fixed},
                     {"edit", {{"changes", {{uri, kept}}}}}});
  return actions;
}
