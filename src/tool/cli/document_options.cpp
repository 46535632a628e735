/*
 * Holds what the document-reading commands share on the command line. add_document_options
 * declares the sources, identifiers, warning switches and finding limits on a subcommand and
 * writes them into the caller's opzioni_build; show_findings, run after the in-memory build,
 * prints the chosen findings. Findings are picked by scegli_reperti under the two limits. Text
 * goes to stderr one finding at a time and ends with a note on the omitted ones and a summary,
 * while json and sarif go to stdout in chunks.
 */
#include "tool/cli/document_options.h"

#include <CLI/CLI.hpp>

#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/cli/number_option.h"
#include "tool/diagnostics/machine_report.h"
#include "tool/diagnostics/text_report.h"

int show_findings(const opzioni_build& o, const costruzione_in_memoria& c) {
  // The stop reason comes first, before any finding, whenever perche_fermata gives one.
  const std::string perche = perche_fermata(c);
  if (!perche.empty()) say("error: " + perche);
  const documenti_mostrati documenti = c.documenti(o);
  source_index sorgenti(documenti);
  const diagnostic_renderer renderer(sorgenti, c.st, c.regole);
  const reperti_scelti scelti =
      scegli_reperti(c.reperti, c.regole, {o.limite_errori, o.limite_avvisi});
  if (o.formato == "json" || o.formato == "sarif") {
    // A finding at a time, as rendered: all of them (--error-limit 0) cost
    // one finding's text, not the list's.
    machine_report_stream stream(o.formato == "sarif");
    std::string out = stream.begin();
    for (const reperto& r : scelti.mostrati) {
      out += stream.add(renderer.render(r));
      // Output is buffered until 65536 bytes (1 << 16) have gathered, then written and cleared; a
      // failed write returns status 2 and drops the rest.
      if (out.size() < (1 << 16)) continue;
      if (print_output(out, exit_status::ok) != exit_status::ok)
        return exit_status::failure;
      out.clear();
    }
    // The closing part carries the omitted counts; the text summary below is never written in
    // these formats.
    return print_output(out + stream.end(scelti.omessi), exit_status::ok);
  }
  // Each finding goes out as soon as it is rendered.
  for (const reperto& r : scelti.mostrati)
    write_stderr(testo_diagnostica(renderer.render(r), o.colore));
  const conteggio_reperti& omessi = scelti.omessi;
  // For example, 3 errors and 0 warnings omitted print "3 more errors not shown"; when both counts
  // are nonzero they are joined with "and".
  if (omessi.errori + omessi.avvisi > 0) {
    std::string quanti;
    if (omessi.errori > 0) quanti = std::to_string(omessi.errori) + " more errors";
    if (omessi.errori > 0 && omessi.avvisi > 0) quanti += " and ";
    if (omessi.avvisi > 0) quanti += std::to_string(omessi.avvisi) + " more warnings";
    say("note: " + quanti +
        " not shown (--error-limit=0 and --warning-limit=0 show them all)");
  }
  // The summary counts every finding, whether shown or not.
  write_stderr(riepilogo(conta_reperti(c.reperti, c.regole)));
  return exit_status::ok;
}

void add_document_options(CLI::App& c, opzioni_build& o, bool per_build) {
  c.add_option("LINE_SOURCE", o.sorgente_linea, "The line source, <line>_linea.txt")
      ->required()
      ->type_name("");
  c.add_option("TRAIN_SOURCE", o.sorgente_treno, "The train source, <line>_<train>-.txt")
      ->required()
      ->type_name("");
  if (per_build)
    c.add_flag("--no-plan", o.senza_tracciato, "Build without the line plan");
  // One value to each -W, as compilers take them: the words after it are
  // the sources or other options, wherever it stands.
  c.add_option("-W", o.avvisi,
               "-Wno-NAME leaves out the warning NAME; -Werror makes warnings errors")
      ->allow_extra_args(false)
      ->type_name("");
  // Both limits take 0 to one billion, and 0 reaches scegli_reperti as it is.
  c.add_option("--error-limit", o.limite_errori,
               "Show at most N errors (default 20; 0 shows all)")
      ->check(whole_number(0, 1'000'000'000))
      ->type_name("N");
  c.add_option("--warning-limit", o.limite_avvisi,
               "Show at most N warnings (default 100; 0 shows all)")
      ->check(whole_number(0, 1'000'000'000))
      ->type_name("N");
  if (per_build) {
    c.add_option("--format", o.formato, "How findings are shown: text, json or sarif")
        ->check(CLI::IsMember({"text", "json", "sarif"}))
        ->type_name("FORMAT");
  }
  // o.linea is written only when --line appears and keeps its prior value otherwise; the same
  // holds for --train below.
  c.add_option_function<std::string>(
       "--line", [&o](const std::string& v) { o.linea = v; },
       "The line identifier, when the line source's name does not give it")
      ->type_name("NAME");
  c.add_option_function<std::string>(
       "--train", [&o](const std::string& v) { o.treno = v; },
       "The train identifier, when the train source's name does not give it")
      ->type_name("NAME");
}
