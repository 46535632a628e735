// libFuzzer target: see editor_check.h.
#include <cstddef>
#include <cstdint>

#include "editor_check.h"
#include "verdict.h"

// Runs editor_check::run_case on the raw input and returns what verdetto gives for that result
// under this scenario's name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return verdetto("scenario_fuzz_editor", editor_check::run_case(data, size));
}
