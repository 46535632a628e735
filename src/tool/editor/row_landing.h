// Where each source row lands in what the build made: the cells of the
// track it set (which parts of them), and the slots of the scenario file it
// wrote. Taken from one build in memory, with the build's provenance of the
// cells, and kept so that hover answers from the latest build without
// building again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/records.h"
#include "scenario/findings.h"
#include "tool/session/in_memory_build.h"

// The parts of a cell a row sets.
enum class cell_part {
  feature,           // the feature code and its values
  added_code_point,  // a code point the build added for the row
  approach,          // an approach mark
  mountain,          // the mountain type
  speed,             // the line speed the row carries along
  gradient,
  adhesion,
  count
};

// Cells first to last, both included.
struct cell_run {
  int64_t first = 0, last = 0;
};

struct row_landing {
  std::array<std::vector<cell_run>, static_cast<size_t>(cell_part::count)> cells;
  std::vector<int> slots;  // the slots of the scenario file it wrote
};

struct document_landings {
  std::map<uint32_t, row_landing> rows;  // by line, 0-based
  // The first line the build did not reach (it stopped at an error above).
  std::optional<uint32_t> unbuilt_from;
  // The rows that the reading takes: from the header on, and for the line
  // source's header rows only up to its first section line (0-based lines).
  std::optional<uint32_t> header_from;
  std::optional<uint32_t> body_from;
};

struct pair_landings {
  document_landings line, train;
  std::vector<cella> cells;
  std::array<elemento, slot::numero> slots{};
  // Where the build stopped at an error: "line 12 of L_T-.txt"; "" when it
  // read both documents through.
  std::string stop;

  const document_landings& of(documento d) const {
    return d == documento::linea ? line : train;
  }
};

// What the build `c` laid, row by row; `line_name` and `train_name` name
// the documents in what is shown.
pair_landings landings_of(const costruzione_in_memoria& c, std::string_view line_name,
                          std::string_view train_name);

// The hover's section on where the row at `line` of document `d` lands:
// its cells with their metres and kilometre posts, and the slots it wrote;
// or that the build did not reach it. Markdown; "" for a line that is no
// row.
std::string landing_text(const pair_landings& p, documento d, uint32_t line,
                         std::string_view row);
