#include "tool/editor/finding_fixes.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "reader/keywords.h"

namespace {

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

sure_fix titled(std::string title, bool preferred = true) {
  sure_fix f;
  f.title = std::move(title);
  f.preferred = preferred;
  return f;
}

void replace(sure_fix& f, text_position from, text_position to, std::string_view old,
             std::string with) {
  f.edits.push_back({{from, to}, std::string(old), std::move(with)});
}

std::string line_end_of(const editor_text& t) {
  return t.text().find("\r\n") != std::string::npos ? "\r\n" : "\n";
}

// The findings whose place is text the build passes over: a row or line it
// does not read, fields left over, the blanks a name loses. Not an
// overwritten feature: the finding stands at the row that wins, and what is
// lost is elsewhere.
constexpr std::array ignored_text = {
    reperto_id::riga_sconosciuta, reperto_id::parola_quasi, reperto_id::maiuscole,
    reperto_id::riga_fuori_posto, reperto_id::campi_in_piu, reperto_id::riga_col_trattino,
    reperto_id::spazi_finali,
};

}  // namespace

// Every tab written as a space. Sure where each tab stands among the blanks
// between fields (the reader takes it for a blank); a tab inside a name or
// a word would change it, so that fix is offered but not preferred.
std::optional<sure_fix> finding_fixes::tabs_to_spaces() const {
  const std::string_view s = text_.text();
  sure_fix f = titled("Replace the tabs with spaces");
  for (size_t i = s.find('\t'); i != std::string_view::npos; i = s.find('\t', i + 1)) {
    size_t left = i, right = i + 1;
    while (left > 0 && blank(s[left - 1])) --left;
    while (right < s.size() && blank(s[right])) ++right;
    const bool edge_left =
        left == 0 || s[left - 1] == ',' || s[left - 1] == '\n' || s[left - 1] == '\r';
    const bool edge_right =
        right == s.size() || s[right] == ',' || s[right] == '\n' || s[right] == '\r';
    if (!edge_left && !edge_right) f.preferred = false;
    replace(f, at_byte(text_, i, e_), at_byte(text_, i + 1, e_), "\t", " ");
  }
  if (f.edits.empty()) return std::nullopt;
  return f;
}

// Every lone CR or LF written as CR LF, where the text holds CR LF line
// ends already (mixed ends). A text of LF ends only has them from the
// editor's line-end setting, which an edit does not change: no fix.
std::optional<sure_fix> finding_fixes::line_ends_to_crlf() const {
  const std::string_view s = text_.text();
  if (s.find("\r\n") == std::string_view::npos) return std::nullopt;
  sure_fix f = titled("End every line with CR LF");
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      ++i;
      continue;
    }
    if (s[i] != '\r' && s[i] != '\n') continue;
    replace(f, at_byte(text_, i, e_), at_byte(text_, i + 1, e_), s.substr(i, 1), "\r\n");
  }
  if (f.edits.empty()) return std::nullopt;
  return f;
}

// A header row found in the body, moved to the end of the header: its line
// taken out and put before the first section line after "[generale]", where
// the reader ends the header. None when the text shows no such line before
// the row.
std::optional<sure_fix> finding_fixes::moved_to_header(uint32_t row) {
  const auto first_field = [&](uint32_t l) {
    const std::string_view s = text_.line_text(l);
    return s.substr(0, s.find(','));
  };
  if (!generale_) {
    // Looked for once: the first "[generale]" line, and the first section
    // line after it.
    generale_.emplace();
    header_end_.emplace();
    uint32_t l = 0;
    while (l < text_.lines() && !contiene_nc(first_field(l), "[generale]")) ++l;
    if (l < text_.lines()) {
      *generale_ = l;
      for (++l; l < text_.lines() && !riga_sezione(first_field(l)); ++l) {
      }
      if (l < text_.lines()) *header_end_ = l;
    }
  }
  if (!*generale_ || **generale_ >= row || !*header_end_ || **header_end_ >= row)
    return std::nullopt;
  const uint32_t l = **header_end_;
  const std::string_view line = text_.line_text(row);
  const bool last = row + 1 >= text_.lines();
  const size_t from = text_.line_start(row);
  const size_t to = last ? text_.text().size() : text_.line_start(row + 1);
  sure_fix f = titled("Move this header row up to the end of the header");
  const text_position section{l, 0};
  replace(f, section, section, "", std::string(line) + line_end_of(text_));
  replace(f, {row, 0},
          last ? text_.position(row, UINT32_MAX, e_) : text_position{row + 1, 0},
          std::string_view(text_.text()).substr(from, to - from), "");
  return f;
}

std::optional<sure_fix> finding_fixes::fix_for(const rendered_diagnostic& r,
                                               text_range range, bool& tagged) {
  const auto [from, to] = range;
  const size_t a = text_.offset(from, e_);
  const size_t b = std::max(a, text_.offset(to, e_));
  const std::string_view span = std::string_view(text_.text()).substr(a, b - a);
  const bool one_line = from.line == to.line;
  switch (r.id) {
    case reperto_id::maiuscole: {
      // The keyword in lower case, the only case it matches in.
      const std::string lower = ascii_lower(span);
      if (lower == span || !one_line) return std::nullopt;
      sure_fix f = titled("Write '" + lower + "' in lower case");
      replace(f, from, to, span, lower);
      return f;
    }
    case reperto_id::spazi_finali: {
      // The finding lies on the blanks the build drops: dropped from the text.
      if (span.empty() || span.find_first_not_of(" \t") != std::string_view::npos ||
          !one_line) {
        tagged = false;  // no blanks to speak of: the name is not ignored
        return std::nullopt;
      }
      sure_fix f = titled("Remove the blanks at the end of the name");
      replace(f, from, to, span, "");
      return f;
    }
    case reperto_id::parola_quasi: {
      // The nearest keyword, where it keeps what the word's digits say (a
      // curve's radius class, the repetition's number of codes).
      if (r.keyword.empty() || !one_line || digits(span) != digits(r.keyword))
        return std::nullopt;
      sure_fix f = titled("Change to '" + std::string(r.keyword) + "'");
      replace(f, from, to, span, std::string(r.keyword));
      return f;
    }
    case reperto_id::virgola_decimale:
    case reperto_id::velocita_arrotondata: {
      // Fields are whole numbers, speeds kept in steps of 5 km/h: what was
      // written has no form. The value the build keeps is the nearest (a
      // decimal cut, a speed rounded); writing it leaves the build as it is.
      // Rounding the other way may be what was meant, so this fix is not
      // the preferred one.
      if (!r.value_built || !one_line) return std::nullopt;
      const std::string whole = std::to_string(*r.value_built);
      sure_fix f = titled("Write " + whole + ", the value the build keeps", false);
      replace(f, from, to, span, whole);
      return f;
    }
    case reperto_id::tabulazione:
      if (!tabs_) tabs_ = tabs_to_spaces();
      return *tabs_;
    case reperto_id::fine_riga_isolata:
      if (!crlf_) crlf_ = line_ends_to_crlf();
      return *crlf_;
    case reperto_id::riga_fuori_posto: {
      if (r.header_row_in_body) return moved_to_header(from.line);
      // The block line the header lacks, on a line of its own before the row.
      if (r.missing_block.empty()) return std::nullopt;
      const text_position line_start{from.line, 0};
      sure_fix f = titled("Insert the block line '" + std::string(r.missing_block) +
                          "' before this row");
      replace(f, line_start, line_start, "",
              std::string(r.missing_block) + line_end_of(text_));
      return f;
    }
    default:
      return std::nullopt;
  }
}

void finding_fixes::add_editor_side(diagnostic& d, const rendered_diagnostic& r) {
  if (!r.place || r.place->document == documento::nessuno) return;
  bool tagged =
      std::find(ignored_text.begin(), ignored_text.end(), r.id) != ignored_text.end();
  std::optional<sure_fix> f = fix_for(r, d.range, tagged);
  d.unnecessary = tagged;
  if (!f) return;
  const size_t a = text_.offset(d.range.start, e_);
  const size_t b = std::max(a, text_.offset(d.range.end, e_));
  f->at = d.range;
  f->found = std::string(std::string_view(text_.text()).substr(a, b - a));
  d.fix = std::move(f);
}
