/*
 * Performs every stdout and stderr write of the tool: stdout gets one flushed piece, with any
 * failure turned into status 2 and a stderr line, while stderr lines are prefixed and passed
 * through controlli_visibili.
 */
#include "tool/cli/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tool/cli/exit_codes.h"
#include "tool/platform/encoding.h"

int print_output(const std::string& text, int status) {
  // Cleared first so a stale errno is not reported; if no write sets it, "write failed" is said.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) == 0 && written) return status;
  const int e = errno;
  return fail(std::string("cannot write the output: ") +
              (e != 0 ? std::strerror(e) : "write failed"));
}

void say(const std::string& text) {
  std::fprintf(stderr, "scenario: %s\n", controlli_visibili(text).c_str());
}

int fail(const std::string& message) {
  say(message);
  return exit_status::failure;
}

void write_stderr(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}
