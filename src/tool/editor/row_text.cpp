/*
 * Splits a source row into trimmed comma-separated fields and reads signed whole numbers from
 * them, for the editor's lookups in the text.
 */
#include "tool/editor/row_text.h"

std::string_view trimmed_row(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> row_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  // Every comma starts a new field, so an empty line gives one empty field and "a,,b" gives three,
  // the middle one empty; at the last field comma is npos and substr takes the rest.
  for (size_t from = 0;;) {
    const size_t comma = line.find(',', from);
    fields.push_back(trimmed_row(line.substr(from, comma - from)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return fields;
}

std::optional<int64_t> whole_number(std::string_view field) {
  bool negative = false;
  if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  // At most twelve digits keeps n below 10^12, well inside int64_t; a lone sign reads as none.
  if (field.empty() || field.size() > 12) return std::nullopt;
  int64_t n = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return negative ? -n : n;
}
