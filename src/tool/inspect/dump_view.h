// What dump prints, composed from a file already decoded: every record by
// what it means, as text or JSON. Nothing here reads a file or prints; the
// command does both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tool/inspect/binary_input.h"

// What dump is asked to show (its command line).
struct opzioni_dump {
  std::string file;
  std::string tipo;  // --kind, "" to tell it from the name
  std::string formato = "text";
  std::optional<int64_t> da, a;  // --from, --to: metres
  bool punti = false;            // --points
};

// The dump of `f` (of the kind `f.tipo`) as `o` asks for it. `vicino`, the
// scenario file beside a track file, serves a track file only.
std::string render_dump(const opzioni_dump& o, const file_binario& f,
                        const scenario_vicino& vicino);
