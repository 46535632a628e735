/*
 * Finds, in a document's text, the station rows and the route stretch a row covers, and ranks
 * names against symbol queries. Rows are classified with the reader's row kinds, split with
 * row_fields and their numbers read with whole_number. station_rows calls station_area for each
 * station whose position, kind and length all read. symbol_match compares names through folded, a
 * small UTF-8 decoder that puts capital letters in lower case.
 */
#include "tool/editor/stations.h"

#include <algorithm>
#include <cmath>

#include "reader/row_kinds.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/editor/row_text.h"

namespace {

// The characters of a UTF-8 text, capital letters in lower case.
std::vector<char32_t> folded(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Sequence length from the lead byte: from 0xC0 two bytes, from 0xE0 three, from 0xF0 four;
    // any other byte, a stray continuation byte included, stands alone with its own value.
    const size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    // Letter case aside in ASCII and in the Latin-1 letters (À to Þ).
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
    out.push_back(c);
    i += n;
  }
  return out;
}

}  // namespace

route_stretch station_area(int64_t position, int64_t kind, int64_t length, bool longer) {
  // Kinds 5 and 6 reach a fixed 150 m past the position, and kinds 7 and 8 reach length metres to
  // either side; longer only widens the centred case below, e.g. position 1000, length 300 gives
  // 850 to 1150, or 850 to 1200 when longer.
  if (kind == 5 || kind == 6) return {position - length, position + 150};
  if (kind == 7 || kind == 8) return {position - length, position + length};
  const auto rounded = [](double v) { return static_cast<int64_t>(std::nearbyint(v)); };
  return {rounded(position - length / 2.0),
          rounded(position + length / 2.0) + (longer ? 50 : 0)};
}

std::vector<station_row> station_rows(const editor_text& t) {
  std::vector<station_row> out;
  for (uint32_t l = 0; l < t.lines(); ++l) {
    const std::string_view line = t.line_text(l);
    const tipo_riga* kind = tipo_della_riga(trimmed_row(line));
    if (kind == nullptr || kind->id != riga_id::stazione) continue;
    const std::vector<std::string_view> f = row_fields(line);
    station_row s;
    s.line = l;
    // row_fields always yields at least one field, so the name is the last one, trimmed.
    s.name = std::string(f.back());
    const std::string_view before =
        line.substr(0, static_cast<size_t>(f.back().data() - line.data()));
    // Counts only the bytes that are not UTF-8 continuation bytes, so the column is in characters,
    // not bytes.
    s.name_column =
        static_cast<uint32_t>(std::count_if(before.begin(), before.end(), [](char c) {
          return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    const auto number = [&](size_t i) {
      return i < f.size() ? whole_number(f[i]) : std::optional<int64_t>();
    };
    // Field 1 is the position, 2 the kind and 3 the length; field 6, when it reads as nonzero,
    // asks for the longer area.
    const auto position = number(1), type = number(2), length = number(3);
    if (position && type && length)
      s.area = station_area(*position, *type, *length, number(6).value_or(0) != 0);
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<route_stretch> row_stretch(std::string_view line) {
  const tipo_riga* kind = tipo_della_riga(trimmed_row(line));
  if (kind == nullptr || kind->campi.empty() || !kind->campi[0].posizione)
    return std::nullopt;
  const std::vector<std::string_view> f = row_fields(line);
  const auto number = [&](size_t i) {
    return i < f.size() ? whole_number(f[i]) : std::optional<int64_t>();
  };
  const auto start = number(1);
  if (!start) return std::nullopt;
  switch (kind->id) {
    case riga_id::montagna: {
      const auto end = number(2);
      // A missing end, or one before the start, makes the stretch just the start.
      return route_stretch{*start, std::max(*start, end.value_or(*start))};
    }
    case riga_id::curva:
    case riga_id::rallentamento: {
      // A curve's length is its second field, a slowdown's its third.
      const auto length = number(kind->id == riga_id::curva ? 2 : 3);
      // A negative or missing length counts as zero; a curve at 1200 with length 300 gives 1200 to
      // 1500.
      return route_stretch{*start, *start + std::max<int64_t>(0, length.value_or(0))};
    }
    default:
      return route_stretch{*start, *start};
  }
}

int symbol_match(std::string_view name, std::string_view query) {
  const std::vector<char32_t> n = folded(name), q = folded(query);
  // An empty query matches every name as standing together.
  if (q.empty()) return 2;
  if (std::search(n.begin(), n.end(), q.begin(), q.end()) != n.end()) return 2;
  // Greedy scan for the query as a subsequence: "cva" in "corvessa" takes c, v, then a, so the
  // result is 1.
  size_t i = 0;
  for (char32_t c : n) {
    if (i < q.size() && c == q[i]) ++i;
  }
  return i == q.size() ? 1 : 0;
}
