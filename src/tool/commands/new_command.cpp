// scenario new DIR: a scenario's five documents as a starting point for an
// author, the built-in one or the blank pair, under the built-in names or the
// author's own (--line, --train).
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "documents/documents.h"
#include "scenario/naming.h"
#include "scenario/scenario_state.h"
#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/commands/command_list.h"
#include "tool/platform/folder.h"
#include "tool/platform/identifiers.h"

namespace {

// Its options.
struct opzioni_new {
  // DIR as typed; it stays empty when none is given, which run_new refuses unless --list is set.
  std::string cartella;
  bool forza = false;                // replace existing files
  bool vuoto = false;                // --blank: the blank pair instead of the built-in
  bool elenco = false;               // --list: what new can write
  std::optional<std::string> linea;  // --line, UTF-8
  std::optional<std::string> treno;  // --train, UTF-8
};

// What new can write, for --list.
constexpr const char* elenco =
    "scenario new DIR writes one of these, each as its five documents (the line and "
    "train sources, the notes, the slowdown order form and the train sheet):\n"
    "  built-in  the built-in scenario (the default): the line Vardelia, 334 km from "
    "Roma\n"
    "            Termini to Pisa Centrale, and the train run Corvessa over it, with 45\n"
    "            stations, 179 signals and 79 code points\n"
    "  blank     --blank: the smallest pair that builds with no finding, every block in\n"
    "            order and one row of each kind (two stations), on a line of 10 km\n"
    "Either is named <line>_linea.txt, <line>_<train>-.txt, ... after --line and "
    "--train\n"
    "(default Vardelia and Corvessa); 'scenario explain KEYWORD' tells what a row "
    "holds.\n";

int run_new(const opzioni_new& o) {
  // --list is honoured before DIR is checked, so it works with no DIR at all.
  if (o.elenco) return print_output(elenco, exit_status::ok);
  if (o.cartella.empty()) return fail("DIR is required (see 'scenario new --help')");

  // The names as typed name the files; the documents hold them in
  // Windows-1252.
  identificativi id;
  // Missing --line or --train fall back to the built-in identifiers; id receives each name both as
  // typed and in Windows-1252, and a non-empty message refuses the names before any file is
  // touched.
  const std::string errore =
      trova_identificativi("", "", o.linea.value_or(identificativo_linea),
                           o.treno.value_or(identificativo_treno), id);
  if (!errore.empty()) return fail(errore);
  // The blank notes, slowdown form and train sheet writers take these Windows-1252 names; the
  // built-in writers take only st.
  const nomi_scenario nomi{id.linea_cp1252, id.treno_cp1252};

  // st carries the folder and identifiers from which file_path derives each document's path and
  // with which each writer writes.
  scenario_state st;
  st.cartella = cartella_pulita(o.cartella);
  st.linea = id.linea;
  st.treno = id.treno;

  // Pairs a document's kind, which gives its path, with a writer that is deferred until every
  // check has passed.
  struct documento_new {
    file_kind kind;
    std::function<Status()> scrivi;
  };
  std::vector<documento_new> documenti;
  if (o.vuoto) {
    // The writers capture st and nomi by reference; they are only called further down in run_new,
    // while both still exist.
    documenti = {
        {file_kind::line_source, [&] { return dati_linea_vuota(st); }},
        {file_kind::train_source, [&] { return dati_treno_vuoto(st); }},
        {file_kind::notes, [&] { return dati_note_vuote(st, nomi); }},
        {file_kind::slowdown_form, [&] { return dati_rallentamenti_vuoti(st, nomi); }},
        {file_kind::train_sheet, [&] { return dati_scheda_vuota(st, nomi); }}};
  } else {
    documenti = {{file_kind::line_source, [&] { return dati_linea(st); }},
                 {file_kind::train_source, [&] { return dati_treno(st); }},
                 {file_kind::notes, [&] { return dati_note(st); }},
                 {file_kind::slowdown_form, [&] { return dati_rallentamenti(st); }},
                 {file_kind::train_sheet, [&] { return dati_scheda(st); }}};
  }

  // Every name is checked before anything is written, so a refusal leaves
  // the folder as it was.
  if (!o.forza) {
    for (const documento_new& d : documenti) {
      std::string path = file_path(st, d.kind);
      std::error_code ec;
      // symlink_status rather than status, so that a link, even one leading nowhere, counts as an
      // existing name; only not_found and none let a name through.
      auto tipo = std::filesystem::symlink_status(percorso_fs(path), ec).type();
      if (tipo != std::filesystem::file_type::not_found &&
          tipo != std::filesystem::file_type::none) {
        return fail("'" + path + "' already exists (use --force to replace it)");
      }
    }
  }
  // The folder is created only once every name has passed, and only if it is missing.
  Status s = crea_cartella(st.cartella);
  if (!s.ok()) return fail(s.message());
  // Documents are written in the vector's order; a writer's failure stops the loop, and the
  // documents written before it stay in the folder.
  for (const documento_new& d : documenti) {
    s = d.scrivi();
    if (!s.ok()) return fail(s.message());
    // Each "wrote" line follows its own file at once; if stdout cannot be written, the remaining
    // documents are not written.
    if (print_output("wrote " + file_path(st, d.kind) + "\n", exit_status::ok) !=
        exit_status::ok)
      return exit_status::failure;
  }
  return exit_status::ok;
}

command_run define_new(CLI::App& c, const global_options&) {
  auto o = std::make_shared<opzioni_new>();
  // DIR is not marked required here, so --list can run without it; run_new refuses an empty DIR
  // itself.
  c.add_option("DIR", o->cartella, "The folder, created if missing")->type_name("");
  c.add_flag("--blank", o->vuoto,
             "The smallest pair that builds with no finding, one row of each kind, "
             "instead of the built-in scenario");
  c.add_option("--line", o->linea,
               "The line identifier, as typed (default Vardelia); it names the files and "
               "is stored in Windows-1252")
      ->type_name("NAME");
  c.add_option("--train", o->treno, "The train identifier, as typed (default Corvessa)")
      ->type_name("NAME");
  c.add_flag("--force", o->forza, "Replace files that already exist");
  c.add_flag("--list", o->elenco, "Name what new can write, and write nothing");
  c.footer(
      "Exit status: 0 the documents were written (or listed), 2 a usage error or a file "
      "or folder failure.");
  return [o] { return run_new(*o); };
}

}  // namespace

const command new_command{
    "new",
    "Write a scenario's five documents into a folder, as a starting point: "
    "the built-in one, or a blank pair with one row of each kind",
    define_new};
