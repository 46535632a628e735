// scenario: the author's tool. Checks the source documents of a scenario,
// builds its binary files from them, or starts a new one. The command line
// is handed the list of commands.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "tool/cli/command_line.h"
#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/commands/command_list.h"
#include "tool/platform/encoding.h"
#include "tool/platform/system.h"

namespace {

// What was thrown where it could not be caught (on another thread, through
// a function that may not throw): one line and the failure status, as from
// main's own catch, never an abort.
[[noreturn]] void end_uncaught() {
  remove_temporary_files_now();
  const char* line = "scenario: unexpected failure\n";
  try {
    if (std::current_exception()) std::rethrow_exception(std::current_exception());
  } catch (const std::bad_alloc&) {
    line = "scenario: out of memory\n";
  } catch (...) {
  }
  std::fputs(line, stderr);
  std::fflush(stderr);
  std::_Exit(exit_status::failure);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_terminate(end_uncaught);
  prepare_terminal();
  remove_temporary_files_on_interrupt();
  try {
    std::vector<std::string> arguments = arguments_utf8(argc, argv);
    std::vector<char*> pointers;
    for (std::string& a : arguments) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    return run_command_line(static_cast<int>(arguments.size()), pointers.data(),
                            all_commands());
  } catch (const std::bad_alloc&) {
    write_stderr("scenario: out of memory\n");
  } catch (const std::exception& e) {
    say(e.what());
  } catch (...) {
    say("unexpected failure");
  }
  return exit_status::failure;
}
