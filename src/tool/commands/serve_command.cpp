// scenario serve: its options. What it runs is in serve_live.cpp, linked
// into scenario_serve, the tool with the live page's server; `scenario`
// itself hands the command over to that program (serve_handoff.cpp), so
// that no other command loads the server's libraries.
#include "tool/commands/serve_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "tool/cli/document_options.h"
#include "tool/cli/number_option.h"
#include "tool/commands/command_list.h"

namespace {

command_run define_serve(CLI::App& c, const global_options& g) {
  auto o = std::make_shared<opzioni_serve>();
  add_document_options(c, o->lettura, false);
  c.add_option("--port", o->porta,
               "The port to listen on at 127.0.0.1 (default 0: a free one, printed)")
      ->check(whole_number(0, 65535))
      ->type_name("N");
  c.footer(
      "Prints 'serving http://127.0.0.1:PORT/TOKEN/' and serves the page there until "
      "Ctrl-C; the token is new at each run, so that only who sees this line can open "
      "the page. A document that is a pipe is waited for at most 2 s at a time, and one "
      "that becomes a link to a file outside its folder is not shown. "
      "Exit status: 0 stopped, 2 a usage error, a document that cannot be read at the "
      "start, or a port that cannot be listened on.");
  return [o, &g] {
    o->lettura.colore = g.colour;
    return run_serve(*o);
  };
}

}  // namespace

const command serve_command{
    "serve",
    "Serve the report page on this machine and update it as the documents "
    "are saved",
    define_serve};
