// scenario lsp: the language server for editors, over stdin and stdout.
#include <CLI/CLI.hpp>
#include <string>

#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/commands/command_list.h"
#include "tool/editor/language_server.h"
#include "tool/platform/system.h"

namespace {

command_run define_lsp(CLI::App& c, const global_options&) {
  c.footer(
      "Speaks the Language Server Protocol on stdin and stdout, for an editor to start: "
      "the findings of each open document and of the other of its pair as the author "
      "types (docs/editor.md gives each editor's set-up). Exit status: 0 after the "
      "editor's shutdown and exit, 1 when the input ends without them, 2 when the output "
      "cannot be written.");
  return [] {
    binary_standard_streams();
    // The server reads through read_standard_input and hands each reply to the callback, which
    // tells it whether print_output wrote the bytes.
    const int stato = serve_editor(read_standard_input, [](const std::string& bytes) {
      return print_output(bytes, 0) == 0;
    });
    // The server's status 2 becomes exit_status::failure, and 0 and 1 pass through unchanged,
    // matching the footer's three statuses.
    return stato == 2 ? exit_status::failure : stato;
  };
}

}  // namespace

const command lsp_command{
    "lsp",
    "Check the documents as they are written: a language server for "
    "editors, on stdin and stdout",
    define_lsp};
