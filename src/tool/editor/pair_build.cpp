/*
 * Builds a line source with its train source for the editor and turns the build's findings into
 * protocol diagnostics for each document. build_pair loads both texts through a reader, runs an
 * in-memory build on their bytes and records where rows landed. It then passes each rendered
 * finding through renderer, which converts places to the client's units and attaches fixes. A line
 * source built alone then has its train side cleared.
 */
#include "tool/editor/pair_build.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tool/diagnostics/explanation.h"
#include "tool/diagnostics/rendered.h"
#include "tool/editor/finding_fixes.h"
#include "tool/platform/encoding.h"
#include "tool/platform/identifiers.h"
#include "tool/session/in_memory_build.h"
#include "tool/session/source_pairs.h"

namespace {

// A finding that stands at the top of a document.
diagnostic at_top(std::string message, diagnostic_severity level) {
  // The range stays at its default, (0, 0) to (0, 0), the top of the document.
  diagnostic d;
  d.severity = level;
  d.message = std::move(message);
  return d;
}

diagnostic_severity severity_of(severity s) {
  switch (s) {
    case severity::error:
      return diagnostic_severity::error;
    case severity::warning:
      return diagnostic_severity::warning;
    default:
      return diagnostic_severity::information;
  }
}

// The characters the saved text cannot hold, at their places.
void add_unencodable(const loaded_document& doc, position_encoding e,
                     std::vector<diagnostic>& into) {
  for (const unencodable_character& u : doc.unencodable) {
    std::string shown;
    aggiungi_utf8(shown, u.character);
    diagnostic d;
    // The range is one column wide, and each end is turned into the client's units for e.
    d.range = {doc.text.position(u.line, u.column, e),
               doc.text.position(u.line, u.column + 1, e)};
    d.code = "no-windows-1252-form";
    d.message = "'" + shown + "' (" + nome_carattere(u.character) +
                ") has no form in Windows-1252, the encoding the document is saved "
                "in; it is built as '?'";
    into.push_back(std::move(d));
  }
}

// The rendered findings of a build as diagnostics of the two documents.
struct renderer {
  built_pair& b;
  const loaded_document& line;
  const loaded_document& train;
  position_encoding e;
  // These are declared after line, train and e, so their initializers read members that are
  // already bound.
  finding_fixes line_fixes{line.text, e}, train_fixes{train.text, e};

  text_range range_of(const rendered_place& p) const {
    const editor_text& t = p.document == documento::linea ? line.text : train.text;
    return {t.position(p.start.line - 1, p.start.column - 1, e),
            t.position(p.end.line - 1, p.end.column - 1, e)};
  }
  void add(const rendered_diagnostic& r) {
    diagnostic d;
    d.severity = severity_of(r.level);
    d.code = std::string(r.name);
    d.message = r.message;
    // A note placed in a document becomes related information at that document's URI; any other
    // note is appended to the message on its own line.
    for (const rendered_note& n : r.notes) {
      if (n.place && n.place->document != documento::nessuno) {
        const std::string& uri =
            n.place->document == documento::linea ? b.line_uri : b.train_uri;
        d.related.push_back({{uri, range_of(*n.place)}, n.message});
      } else {
        d.message += "\n" + n.message;
      }
    }
    // An unplaced finding keeps the top range and, like one in the train source, goes to the train
    // source's list and fixes.
    const bool placed = r.place && r.place->document != documento::nessuno;
    if (placed) d.range = range_of(*r.place);
    const bool in_line = placed && r.place->document == documento::linea;
    (in_line ? line_fixes : train_fixes).add_editor_side(d, r);
    (in_line ? b.line_findings : b.train_findings).push_back(std::move(d));
  }
};

// A line source built alone: no train source to show, and no note that
// points into it.
void keep_line_source_only(built_pair& b) {
  b.train_path.clear();
  b.train_uri.clear();
  b.train_findings.clear();
  // Only notes that point into the line source are kept.
  for (diagnostic& d : b.line_findings) {
    std::erase_if(d.related, [&](const related_information& r) {
      return r.where.uri != b.line_uri;
    });
  }
}

}  // namespace

built_pair build_pair(const document_reader& documents, const std::string& line,
                      const std::string& train, position_encoding e) {
  built_pair b;
  b.line_path = line;
  b.train_path = train;
  b.line_uri = documents.uri_of(line);
  b.train_uri = documents.uri_of(train);
  const bool alone = train.empty();
  std::string problem;
  const std::optional<loaded_document> l = documents.load(line, problem);
  // The train source is loaded only after the line source loads, so problem holds the message of
  // the one load that failed.
  const std::optional<loaded_document> t =
      !l      ? std::nullopt
      : alone ? std::optional<loaded_document>(std::in_place)
              : documents.load(train, problem);
  if (!l || !t) {
    // The document that is open is told why its pair cannot be built.
    const std::vector<std::string> open = documents.open_paths();
    // The message goes on the train source when that path is open in the editor, and on the line
    // source otherwise.
    const bool train_open = std::find(open.begin(), open.end(), train) != open.end();
    (train_open ? b.train_findings : b.line_findings)
        .push_back(at_top(problem, diagnostic_severity::error));
    return b;
  }

  opzioni_build o;
  o.sorgente_linea = line;
  o.sorgente_treno =
      alone ? folder_in_path(line) + "/" + linea_dal_nome(line) + "_-.txt" : train;
  if (alone) o.treno = "-";
  auto c = std::make_unique<costruzione_in_memoria>();
  const std::string usage = prepara_costruzione(o, *c);
  // A non-empty answer is a usage problem, and nothing is built.
  if (!usage.empty()) {
    b.train_findings.push_back(at_top(usage, diagnostic_severity::error));
    return b;
  }
  // Every warning at its own row: none folded into a count.
  c->st.avvisi_per_genere = 0;
  c->testo_linea = l->bytes;
  c->testo_treno = t->bytes;
  costruisci_testi(o, *c);
  // The landings are shared read-only, so copies of the built pair hold one table.
  b.landings = std::make_shared<const pair_landings>(
      landings_of(*c, name_in_path(line), name_in_path(train)));
  renderer r{b, *l, *t, e};
  for (const rendered_diagnostic& d :
       render_findings(c->reperti, c->documenti(o), c->st, c->regole))
    r.add(d);
  add_unencodable(*l, e, b.line_findings);
  add_unencodable(*t, e, b.train_findings);
  if (alone) keep_line_source_only(b);
  return b;
}

built_pair train_source_alone(const std::string& path, const std::string& uri) {
  built_pair b;
  b.train_path = path;
  b.train_uri = uri;
  // No build runs here; the note stands at the top of the train source.
  b.train_findings.push_back(
      at_top("no line source for this document in its folder (LINE_linea.txt beside "
             "LINE_TRAIN-.txt): it is checked with it",
             diagnostic_severity::information));
  return b;
}
