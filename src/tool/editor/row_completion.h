// Completion inside a row: what the field at the cursor is, and the values
// it takes where they are few and each means something of its own.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

// The completion items for a cursor on `line` after `before` (the part of
// the line left of the cursor, which holds at least one comma): the field
// at the cursor as an item (its name, range and unit, meaning), then its
// fixed values. Nothing for a line that is no row or past its last field.
nlohmann::json field_completion(std::string_view line, std::string_view before);
