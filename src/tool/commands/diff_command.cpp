// scenario diff A B: two binary files of one kind compared record by
// record (composed by diff_view.h). Exit status 0 when they are equal, 1
// when they differ.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/commands/command_list.h"
#include "tool/inspect/binary_input.h"
#include "tool/inspect/diff_view.h"

namespace {

namespace {

// Settles one kind for both files, either from --kind or from each file's name, which must tell a
// kind and the same one for both; then reads both files and prints the comparison.
int run_diff(const opzioni_diff& o) {
  std::optional<tipo_binario> tipo;
  if (!o.tipo.empty()) {
    tipo = tipo_da_parola(o.tipo);
  } else {
    const auto ta = tipo_dal_nome(o.a), tb = tipo_dal_nome(o.b);
    // The names are checked in turn, so a failure on A is reported before one on B.
    for (const auto& [t, p] : {std::pair{ta, &o.a}, std::pair{tb, &o.b}}) {
      if (!t) {
        return fail("cannot tell the kind of '" + *p +
                    "' from its name (give it with --kind track|scenario|plan)");
      }
    }
    if (*ta != *tb) {
      return fail("'" + o.a + "' is a " + std::string(parola_tipo(*ta)) + " file and '" +
                  o.b + "' a " + std::string(parola_tipo(*tb)) +
                  " file: diff compares two files of one kind");
    }
    tipo = ta;
  }
  file_binario fa, fb;
  // B is read only when A was read; the first error stops the command with status 2.
  std::string errore = leggi_binario(o.a, *tipo, fa);
  if (errore.empty()) errore = leggi_binario(o.b, *tipo, fb);
  if (!errore.empty()) return fail(errore);
  // For track files, the kilometric progressive and the names from the
  // scenario file beside A, or else beside B.
  scenario_vicino vicino;
  // Only track files look for a scenario file beside them; when none is read, render_diff gets
  // nullptr.
  if (*tipo == tipo_binario::percorso) {
    vicino = leggi_vicino(o.a);
    if (!vicino.letto) vicino = leggi_vicino(o.b);
  }
  const esito_diff r =
      render_diff(o, fa, fb, vicino.letto ? &vicino.file.elementi : nullptr);
  // Status 1 when render_diff reports a difference; a failed stdout write turns either status into
  // 2.
  return print_output(r.testo, r.diversi ? exit_status::errors : exit_status::ok);
}

}  // namespace

command_run define_diff(CLI::App& c, const global_options&) {
  // Shared so the options outlive this function: the parsed values land in the object the closure
  // holds.
  auto o = std::make_shared<opzioni_diff>();
  c.add_option("A", o->a, "The first file")->required()->type_name("");
  c.add_option("B", o->b, "The second file, of the same kind")->required()->type_name("");
  c.add_option("--kind", o->tipo,
               "The kind of both files, when their names do not tell it")
      ->check(CLI::IsMember({"track", "scenario", "plan"}))
      ->type_name("track|scenario|plan");
  c.add_option("--format", o->formato, "text or json")
      ->check(CLI::IsMember({"text", "json"}))
      ->type_name("FORMAT");
  // The manual prints this footer under the diff command.
  c.footer(
      "Exit status: 0 the files are equal, 1 they differ, 2 a usage error or a file that "
      "cannot be read or is damaged.");
  return [o] { return run_diff(*o); };
}

}  // namespace

const command diff_command{"diff", "Compare two binary files of one kind, field by field",
                           define_diff};
