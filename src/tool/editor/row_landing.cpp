/*
 * Works out, for each row of a built pair, which cells of the track and which slots of the
 * scenario file it produced, and writes that up as markdown text. landings_of reads the build's
 * findings to mark where building stopped and files each cell's provenance under its row as runs
 * per part. It then finds the parts of each document the reading takes and matches rows to slots
 * by kind and content. landing_text answers for one row from that table.
 */
#include "tool/editor/row_landing.h"

#include <algorithm>
#include <utility>

#include "reader/keywords.h"
#include "reader/row_kinds.h"
#include "tool/diagnostics/kilometric.h"
#include "tool/diagnostics/line_table.h"
#include "tool/diagnostics/row_reference.h"
#include "tool/editor/row_text.h"
#include "tool/inspect/cell_view.h"
#include "tool/inspect/slot_view.h"

namespace {

constexpr size_t part_index(cell_part p) { return static_cast<size_t>(p); }

// Cell k set by the row: the run grows or a new one starts.
void add_cell(std::vector<cell_run>& runs, int64_t k) {
  if (!runs.empty() && runs.back().last + 1 == k) {
    runs.back().last = k;
  } else if (runs.empty() || runs.back().last < k) {
    runs.push_back({k, k});
  }
}

// Errors after which the reading goes on into the train source: a row past
// the track (the line's body is left, the train source still read), and
// those found after both documents were read.
bool train_still_read(reperto_id id) {
  switch (id) {
    case reperto_id::oltre_percorso:
    case reperto_id::progressiva_non_multipla:
    case reperto_id::codice_senza_posto_segnale:
    case reperto_id::codice_senza_posto_finestra:
    case reperto_id::codice_senza_posto_interno:
    case reperto_id::errore_1250:
    case reperto_id::errore_1251:
      return true;
    default:
      return false;
  }
}

// Where the reading takes rows: the header from its "[generale]" line, the
// body of the line source from its first section line.
void read_parts(const line_table& t, bool line_source, document_landings& d) {
  // header_from is the 0-based line of the first "[generale]" line. A train source's body starts
  // there too, while a line source's body starts at the first section line after it.
  for (uint32_t l = 1; l <= t.lines(); ++l) {
    const std::string_view text = t.line(l);
    if (!d.header_from) {
      if (contiene_nc(text, "[generale]")) {
        d.header_from = l - 1;
        if (!line_source) d.body_from = l - 1;
      }
      continue;
    }
    if (line_source && riga_sezione(trimmed_row(text))) {
      d.body_from = l - 1;
      return;
    }
  }
}

// Whether the reading takes a row of `kind` at `line` (0-based).
bool read_there(const document_landings& d, const tipo_riga& kind, uint32_t line) {
  // Only rows after the header line and before unbuilt_from are read. In a train source body_from
  // equals header_from, so line header rows are never read there, while body rows are.
  if (!d.header_from || line <= *d.header_from) return false;
  if (d.unbuilt_from && line >= *d.unbuilt_from) return false;
  switch (kind.sezione) {
    case intestazione_linea:
      return !d.body_from || line < *d.body_from;
    case corpo_linea:
      return d.body_from && line > *d.body_from;
    default:
      return true;
  }
}

// The slot a header row writes, by its kind.
std::optional<int> header_slot(riga_id id) {
  switch (id) {
    case riga_id::lunghezza:
    case riga_id::massa:
    case riga_id::vetture:
      return slot::dimensioni;
    case riga_id::sfondo_uno:
    case riga_id::sfondo_due:
    case riga_id::sfondo_tre:
      return slot::linea;
    case riga_id::ripetizione:
    case riga_id::orologio:
    case riga_id::sabbia:
      return slot::treno;
    default:
      return std::nullopt;
  }
}

// The slots the rows of one document wrote, found from the row kinds and
// checked against what the slots hold.
void slots_of_rows(const line_table& t, const pair_landings& p, document_landings& d) {
  // station counts every station row read, matched or not, so the n-th station read is tried
  // against slot n.
  int station = 1;
  for (uint32_t l = 1; l <= t.lines(); ++l) {
    const std::string_view text = trimmed_row(t.line(l));
    const tipo_riga* kind = tipo_della_riga(text);
    if (kind == nullptr || !read_there(d, *kind, l - 1)) continue;
    const std::vector<std::string_view> f = row_fields(text);
    const auto number = [&](size_t i) {
      return i < f.size() ? whole_number(f[i]) : std::optional<int64_t>();
    };
    std::vector<int> slots;
    if (const std::optional<int> s = header_slot(kind->id)) {
      slots.push_back(*s);
    } else if (kind->id == riga_id::progressiva_uno ||
               kind->id == riga_id::progressiva_due ||
               kind->id == riga_id::progressiva_tre) {
      // The three entries are put in order of their start after the header:
      // the entry is found by what it holds.
      const auto start = number(1);
      const auto direction = number(3);
      // Each slot from progressiva_tre up to progressiva_uno is tried, and the first whose start
      // and value equal the row's fields 1 and 3 is taken; a row matching none lands on no slot.
      for (int s = slot::progressiva_tre; s <= slot::progressiva_uno; ++s) {
        const elemento& e = p.slots[static_cast<size_t>(s)];
        if (start && direction && e.inizio == *start && e.progressiva == *direction) {
          slots.push_back(s);
          break;
        }
      }
    } else if (kind->id == riga_id::stazione) {
      // Stations take the slots from 1 up, in the order they are read.
      const auto position = number(1);
      // A station is kept only below slot::primo_cartello, and only when that slot's value equals
      // the row's field 1.
      if (station < slot::primo_cartello && position &&
          p.slots[static_cast<size_t>(station)].progressiva == *position)
        slots.push_back(station);
      ++station;
    }
    if (!slots.empty()) d.rows[l - 1].slots = std::move(slots);
  }
}

std::string where(const pair_landings& p, int64_t k) {
  const contesto_celle x{&p.slots};
  std::string out = std::to_string(k * metri_cella) + " m";
  if (const auto km = progressiva_cella(x, static_cast<size_t>(k)))
    out += ", km " + formato_km(*km);
  return out;
}

// "cells 14, 16, 18, 20, from 700 m, km 2.750 to 1000 m, km 3.050".
std::string run_text(const pair_landings& p, const std::vector<cell_run>& runs) {
  // A single cell gets the cell's own heading instead of a list.
  if (runs.size() == 1 && runs[0].first == runs[0].last)
    return testa_cella({&p.slots}, static_cast<size_t>(runs[0].first));
  std::string out = "cells ";
  constexpr size_t shown = 6;
  // At most six runs are listed. With eight, the text ends in " and 2 more runs", and the span
  // still goes from the first run's start to the last run's end.
  for (size_t i = 0; i < runs.size() && i < shown; ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(runs[i].first);
    if (runs[i].last != runs[i].first) out += " to " + std::to_string(runs[i].last);
  }
  if (runs.size() > shown)
    out += " and " + std::to_string(runs.size() - shown) + " more runs";
  return out + ", from " + where(p, runs.front().first) + " to " +
         where(p, runs.back().last);
}

}  // namespace

pair_landings landings_of(const costruzione_in_memoria& c, std::string_view line_name,
                          std::string_view train_name) {
  pair_landings p;
  p.cells = c.st.percorso;
  p.slots = c.st.elementi;
  const line_table line_lines(c.testo_linea);
  const line_table train_lines(c.testo_treno);
  const auto table = [&](documento d) -> const line_table& {
    return d == documento::linea ? line_lines : train_lines;
  };
  const auto landings = [&](documento d) -> document_landings& {
    return d == documento::linea ? p.line : p.train;
  };
  const auto line_of = [&](const luogo& l) {
    // Line tables count lines from 1, while landings keep them from 0.
    return table(l.doc).point(l.inizio).line - 1;
  };

  // Where the build stopped: the rows after the error were read for their
  // errors only.
  for (const reperto& r : c.reperti) {
    // Each interruption marks the rows after its line as unbuilt; with several interruptions, the
    // earliest line wins.
    if (r.id == reperto_id::lettura_interrotta && r.dove.esiste()) {
      document_landings& d = landings(r.dove.doc);
      const uint32_t after = line_of(r.dove) + 1;
      d.unbuilt_from = std::min(d.unbuilt_from.value_or(after), after);
    }
    if (!r.primo_errore) continue;
    const luogo& at = r.riga.esiste() ? r.riga : r.dove;
    if (!at.esiste()) continue;
    // Each first error overwrites stop, so the last one in the list names where building stopped.
    p.stop = "line " + std::to_string(line_of(at) + 1) + " of " +
             std::string(at.doc == documento::linea ? line_name : train_name);
    // A first error in the line source that train_still_read does not list leaves the whole train
    // source unbuilt.
    if (at.doc == documento::linea && !train_still_read(r.id)) p.train.unbuilt_from = 0;
  }

  // The cells, part by part, from the build's provenance.
  const auto from_row = [&](const luogo& l, int64_t k, cell_part part) {
    if (!l.esiste()) return;
    // The row's entry is made on first use, and cells come in index order, which add_cell relies
    // on.
    add_cell(landings(l.doc).rows[line_of(l)].cells[part_index(part)], k);
  };
  for (size_t i = 0; i < c.provenienza.size(); ++i) {
    const provenienza_cella& v = c.provenienza[i];
    const auto k = static_cast<int64_t>(i);
    // A cell with completamento set is filed under added code points rather than under feature.
    from_row(v.caratteristica, k,
             v.completamento ? cell_part::added_code_point : cell_part::feature);
    from_row(v.preavviso, k, cell_part::approach);
    from_row(v.montagna, k, cell_part::mountain);
    from_row(v.velocita, k, cell_part::speed);
    from_row(v.pendenza, k, cell_part::gradient);
    from_row(v.aderenza, k, cell_part::adhesion);
  }

  // read_parts must run before slots_of_rows, whose read_there needs header_from and body_from;
  // unbuilt_from is already set from the findings above.
  read_parts(line_lines, true, p.line);
  read_parts(train_lines, false, p.train);
  slots_of_rows(line_lines, p, p.line);
  slots_of_rows(train_lines, p, p.train);
  // An indicator sign's slot is the one its cell names.
  for (auto& [line, row] : p.line.rows) {
    for (const cell_run& run : row.cells[part_index(cell_part::feature)]) {
      for (int64_t k = run.first; k <= run.last; ++k) {
        const cella& cell = p.cells[static_cast<size_t>(k)];
        if (cell.codice == codice_cella::cartello_indicatore && cell.dato_a >= 1 &&
            cell.dato_a <= slot::primo_cartello)
          row.slots.push_back(cell.dato_a);
      }
    }
  }
  return p;
}

std::string landing_text(const pair_landings& p, documento d, uint32_t line,
                         std::string_view row) {
  const document_landings& doc = p.of(d);
  if (doc.unbuilt_from && line >= *doc.unbuilt_from) {
    return "**Not built**: the build stops at the error on " +
           (p.stop.empty() ? std::string("a line above") : p.stop) +
           "; this row is read for its errors only.\n";
  }
  const auto r = doc.rows.find(line);
  const tipo_riga* kind = tipo_della_riga(trimmed_row(row));
  if (r == doc.rows.end()) {
    // A row with no landing is either in a part the reading skips, of a kind only the line plan
    // uses, or one that sets nothing.
    if (kind != nullptr && !read_there(doc, *kind, line))
      return "**Not read**: the build reads no such row here.\n";
    if (kind != nullptr && kind->solo_con_tracciato)
      return "**Where it lands**: in the line plan's polyline, not in the track's cells "
             "or the scenario file's slots.\n";
    return "**Where it lands**: nowhere; the row sets no cell of the track and writes "
           "no slot of the scenario file.\n";
  }
  const row_landing& l = r->second;
  std::string out = "**Where it lands**\n";
  const contesto_celle x{&p.slots};
  for (const cell_run& run : l.cells[part_index(cell_part::feature)]) {
    // Runs are bounded by the cell count, so a run past the track lists only cells that exist.
    for (int64_t k = run.first; k <= run.last && k < static_cast<int64_t>(p.cells.size());
         ++k) {
      const auto i = static_cast<size_t>(k);
      out += "\n- " + testa_cella(x, i) + ": " + testo_caratteristica(p.cells[i], i, x);
    }
  }
  // The other parts are shown as runs, in this order, each only when it has cells.
  static constexpr struct {
    cell_part part;
    const char* name;
  } parts[] = {{cell_part::added_code_point, "code points the build added for it"},
               {cell_part::approach, "approach marks"},
               {cell_part::mountain, "mountain type"},
               {cell_part::speed, "speed"},
               {cell_part::gradient, "gradient"},
               {cell_part::adhesion, "adhesion"}};
  for (const auto& [part, name] : parts) {
    const std::vector<cell_run>& runs = l.cells[part_index(part)];
    if (!runs.empty()) out += "\n- " + std::string(name) + ": " + run_text(p, runs);
  }
  // The slots are sorted and deduplicated, because the indicator-sign pass can repeat a slot.
  std::vector<int> slots = l.slots;
  std::sort(slots.begin(), slots.end());
  slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
  for (int s : slots) {
    out += "\n- slot " + std::to_string(s) +
           " of the scenario file: " + testo_slot(p.slots, static_cast<size_t>(s));
  }
  return out + "\n";
}
