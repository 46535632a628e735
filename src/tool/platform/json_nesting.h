// How deep a JSON text nests, found by a scan of its bytes before it is
// parsed: a parser that recurses (and a value that is destroyed by
// recursion) would overflow the stack on a text nested a million deep, so
// such a text is refused before it is parsed.
#pragma once

#include <cstddef>
#include <string_view>

// The depth JSON texts are parsed to: far more than any message needs.
constexpr size_t json_nesting_limit = 256;

// Whether the objects and arrays of `text` nest no deeper than `limit`
// (brackets inside strings, escapes included, do not count). The text need
// not be valid JSON: the parser says what else is wrong with it.
bool json_nested_within(std::string_view text, size_t limit = json_nesting_limit);
