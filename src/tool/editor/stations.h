// The stations of a train source and the places of the rows along the
// route, as the editor's navigation finds them in the text: a station's
// area as the reader lays it out, and the stretch each row with a position
// covers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/editor/editor_text.h"

// A stretch of the route in metres, both ends included.
struct route_stretch {
  int64_t from = 0, to = 0;
  bool meets(const route_stretch& o) const { return from <= o.to && o.from <= to; }
};

struct station_row {
  uint32_t line = 0;                  // 0-based
  std::string name;                   // as the editor's text holds it
  uint32_t name_column = 0;           // in characters
  std::optional<route_stretch> area;  // none when its numbers do not read
};

// The station rows of a document's text.
std::vector<station_row> station_rows(const editor_text& t);

// The area of a station at `position`, `length` metres long, of `kind`,
// lengthened by 50 m when `longer` (its opzione_4) where its kind allows:
// what the reader stores as the slot's inizio and fine.
route_stretch station_area(int64_t position, int64_t kind, int64_t length, bool longer);

// The stretch of the route a row covers: its position, or from its start to
// its end for a mountain, a curve and a slowdown; none for a row without a
// position (or whose numbers do not read).
std::optional<route_stretch> row_stretch(std::string_view line);

// Whether `name` answers a symbol query: the query's characters in the name
// in order (letter case aside); 2 when they stand together, 1 when apart,
// 0 when not.
int symbol_match(std::string_view name, std::string_view query);
