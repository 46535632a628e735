// Loaded into a program under test with LD_PRELOAD: the program stops
// itself (SIGSTOP) just before each rename, or, with STOP_AT=mkostemp, just
// after each temporary file is made, so that a test can act at a known
// moment (interrupt it with a temporary file in place, change a file it is
// about to replace) on any machine however busy.
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

namespace {

bool stops_at(const char* call) {
  const char* chosen = getenv("STOP_AT");
  return strcmp(chosen != nullptr && *chosen != 0 ? chosen : "rename", call) == 0;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  using rename_function = int (*)(const char*, const char*);
  static const auto next = reinterpret_cast<rename_function>(dlsym(RTLD_NEXT, "rename"));
  if (stops_at("rename")) raise(SIGSTOP);
  return next(from, to);
}

extern "C" int mkostemp(char* name, int flags) {
  using mkostemp_function = int (*)(char*, int);
  static const auto next =
      reinterpret_cast<mkostemp_function>(dlsym(RTLD_NEXT, "mkostemp"));
  const int fd = next(name, flags);
  if (stops_at("mkostemp")) raise(SIGSTOP);
  return fd;
}
