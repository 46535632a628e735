// scenario explain [WORD]: what a finding means, a row that causes it and how
// to mend it, or what a row is, by name, status code or keyword (composed by
// diagnostics/explanation.h).
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/commands/command_list.h"
#include "tool/diagnostics/explanation.h"

namespace {

int run_explain(const std::string& che) {
  if (che.empty()) return print_output(indice_spiegazioni(), exit_status::ok);
  const std::optional<std::string> testo = spiegazione(che);
  if (testo) return print_output(*testo, exit_status::ok);
  const std::string vicino = nome_vicino(che);
  return fail("no finding, status code or row is called '" + che + "'" +
              (vicino.empty() ? "" : "; did you mean '" + vicino + "'?") +
              " (see 'scenario explain')");
}

command_run define_explain(CLI::App& c, const global_options&) {
  auto che = std::make_shared<std::string>();
  c.add_option("WORD", *che,
               "A finding's name (signal-cell-taken), a status code (16), an error box's "
               "number (1250) or a row's keyword (stazione)")
      ->type_name("");
  c.footer(
      "Exit status: 0 the word was explained, 2 a word that names nothing, or a usage "
      "error.");
  return [che] { return run_explain(*che); };
}

}  // namespace

const command explain_command{
    "explain",
    "Tell what a finding (by name or number), a row (by keyword) or a block "
    "means",
    define_explain};
