// A source row as the editor's requests see it: its fields split at the
// commas, blanks trimmed, and its whole numbers. The reader's own field
// reading is the build's; this is only for finding things in a line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The line without the blanks and tabs at its ends.
std::string_view trimmed_row(std::string_view s);

// The keyword and the fields after it, each trimmed.
std::vector<std::string_view> row_fields(std::string_view line);

// A whole number as a field holds it ("-4500"), or none.
std::optional<int64_t> whole_number(std::string_view field);
