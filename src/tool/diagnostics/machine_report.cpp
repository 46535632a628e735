/*
 * Writes findings for machines, as JSON of the tool's own shape or as SARIF, through
 * machine_report_stream. begin gives the text up to and including the findings list's opening
 * bracket. add gives one finding indented to sit inside that list. end gives the rest with the
 * counts. begin and end dump the same skeleton and cut it at the list key, so their pieces join
 * into one document. json_report and sarif_report run begin, each add, then end. end must come
 * after every add, since its counts include what add counted. Messages and file names pass through
 * utf8_valido, and SARIF locations take their URI from uri_di.
 */
#include "tool/diagnostics/machine_report.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "tool/platform/encoding.h"
#include "tool/platform/system.h"

using json = nlohmann::ordered_json;

namespace {

// `bytes` in base64 (RFC 4648, with padding).
std::string base64(std::string_view bytes) {
  static const char* digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Each 3 bytes make 24 bits, read as four 6-bit digits. A short last group is padded with '='.
  // One byte 0x4D gives group 0x4D0000, whose digits 19 and 16 read "TQ==".
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Going through unsigned char keeps a byte above 127 from sign-extending into the upper bits
    // of the group.
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += digits[group >> 18];
    out += digits[(group >> 12) & 63];
    out += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return out;
}

json luogo_json(const rendered_place& p) {
  json j = {{"file", utf8_valido(p.file)}, {"line", p.start.line},
            {"column", p.start.column},    {"end_line", p.end.line},
            {"end_column", p.end.column},  {"offset", p.offset},
            {"length", p.length}};
  // A name that is not UTF-8 is shown with U+FFFD, and given as it is too,
  // so that the file can still be found.
  if (utf8_valido(p.file) != p.file) j["file_bytes"] = base64(p.file);
  return j;
}

json fisica(const rendered_place& p) {
  // A SARIF region always has a start. An empty or reversed span gives no end at all.
  json region = {{"startLine", p.start.line}, {"startColumn", p.start.column}};
  // A span that is not empty ends where it ends, on its line or a later one.
  if (p.end.line > p.start.line ||
      (p.end.line == p.start.line && p.end.column > p.start.column)) {
    region["endLine"] = p.end.line;
    region["endColumn"] = p.end.column;
  }
  return {{"physicalLocation",
           {{"artifactLocation", {{"uri", uri_di(p.file)}}}, {"region", region}}}};
}

}  // namespace

std::string uri_di(const std::string& percorso) {
  static const char* cifre = "0123456789ABCDEF";
  // A URI separates folders with '/' whatever the system's separator. An
  // absolute path becomes a file URI ("/tmp/x" file:///tmp/x, "C:\x"
  // file:///C:/x, the drive's colon kept); any other stays a relative
  // reference.
  const bool unita =
      percorso.size() >= 3 && percorso[1] == ':' && root_length(percorso) == 3;
  std::string out = !absolute_path(percorso) ? "" : unita ? "file:///" : "file://";
  for (size_t i = 0; i < percorso.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(percorso[i]);
    // The drive's colon at index 1 is kept, which is why "C:\x" keeps its colon. Elsewhere ':' is
    // percent-encoded, as in "C%3A/x.txt".
    const bool libero = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                        c == '~' || (unita && i == 1);
    // Separators are tested first, using the platform's own set, so '\' becomes '/' only where it
    // is a separator. Every other byte that is not kept is written as two uppercase hex digits: a
    // space gives %20 and byte 0xE0 gives %E0.
    if (path_separators().find(static_cast<char>(c)) != std::string_view::npos) {
      out += '/';
    } else if (libero) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += cifre[c >> 4];
      out += cifre[c & 15];
    }
  }
  return out;
}

namespace {

json diagnostica_json(const rendered_diagnostic& d) {
  json j = {{"severity", severity_word(d.level)},
            {"name", d.name},
            {"code", d.code},
            {"message", utf8_valido(d.message)}};
  // "location" is present with null when the finding has no place. "km" is given only together
  // with "metres". Notes without a place are left out of "notes".
  j["location"] = d.place ? luogo_json(*d.place) : json(nullptr);
  if (d.cell >= 0) j["cell"] = d.cell;
  if (d.metres) {
    j["metres"] = *d.metres;
    if (!d.km.empty()) j["km"] = d.km;
  }
  json note = json::array();
  for (const rendered_note& n : d.notes) {
    if (n.place)
      note.push_back({{"message", n.message}, {"location", luogo_json(*n.place)}});
  }
  j["notes"] = note;
  return j;
}

json risultato_sarif(const rendered_diagnostic& d) {
  // ruleIndex is the finding's enum value. scheletro builds the rules array in the same enum
  // order, so the index points at this finding's rule.
  json risultato = {{"ruleId", d.name},
                    {"ruleIndex", static_cast<size_t>(d.id)},
                    {"level", severity_word(d.level)},
                    {"message", {{"text", utf8_valido(d.message)}}}};
  if (d.place) risultato["locations"] = json::array({fisica(*d.place)});
  json correlati = json::array();
  for (const rendered_note& n : d.notes) {
    if (!n.place) continue;
    json nota = fisica(*n.place);
    // Related locations are numbered from 0 in the order kept, after the notes without a place
    // have been skipped.
    nota["id"] = correlati.size();
    nota["message"] = {{"text", n.message}};
    correlati.push_back(nota);
  }
  if (!correlati.empty()) risultato["relatedLocations"] = correlati;
  return risultato;
}

// The whole report with its list of findings empty, and the list's key.
json scheletro(bool sarif, const conteggio_reperti& contati,
               const conteggio_reperti& omessi) {
  // Both counts include the omitted findings, and "not_shown" appears only when something was
  // omitted.
  if (!sarif) {
    json out = {{"version", 1},
                {"diagnostics", json::array()},
                {"errors", contati.errori + omessi.errori},
                {"warnings", contati.avvisi + omessi.avvisi}};
    if (omessi.errori + omessi.avvisi > 0)
      out["not_shown"] = {{"errors", omessi.errori}, {"warnings", omessi.avvisi}};
    return out;
  }
  json rules = json::array();
  for (size_t i = 0; i < static_cast<size_t>(reperto_id::numero); ++i) {
    const descrizione_reperto& d = descrivi(static_cast<reperto_id>(i));
    json regola = {
        {"id", d.nome},
        {"shortDescription", {{"text", std::string(d.messaggio)}}},
        {"fullDescription", {{"text", std::string(d.spiegazione)}}},
        {"defaultConfiguration", {{"level", severity_word(livello_predefinito(d))}}}};
    // statusCode appears only for findings with a nonzero status code.
    if (d.codice != 0) regola["properties"] = {{"statusCode", d.codice}};
    rules.push_back(regola);
  }
  json out = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
              {"version", "2.1.0"},
              {"runs", json::array({{{"tool",
                                      {{"driver",
                                        {{"name", "scenario"},
                                         {"version", SCENARIO_VERSION},
                                         {"rules", rules}}}}},
                                     {"columnKind", "utf16CodeUnits"},
                                     {"results", json::array()}}})}};
  if (omessi.errori + omessi.avvisi > 0) {
    out["runs"][0]["properties"] = {
        {"notShown", {{"errors", omessi.errori}, {"warnings", omessi.avvisi}}}};
  }
  return out;
}

// The list's key in the report's text, and how deep its members lie.
std::string_view chiave_lista(bool sarif) {
  // This is the key as dump(2) writes it. nlohmann dumps an empty array as "[]", so cutting just
  // past this text leaves "[" ending begin's piece and "]" starting end's.
  return sarif ? "\"results\": [" : "\"diagnostics\": [";
}
// JSON list members lie under the root and the list, 2 levels (4 spaces). SARIF results lie under
// the root, "runs", the run and "results", 4 levels (8 spaces).
size_t profondita_lista(bool sarif) { return sarif ? 4 : 2; }

}  // namespace

machine_report_stream::machine_report_stream(bool sarif) : sarif_(sarif) {}

std::string machine_report_stream::begin() const {
  // Zero counts are harmless here: ordered_json keeps insertion order, and every count or
  // "notShown" property is written after the list, in the part begin cuts away.
  const std::string text = scheletro(sarif_, {}, {}).dump(2);
  return text.substr(0, text.find(chiave_lista(sarif_)) + chiave_lista(sarif_).size());
}

std::string machine_report_stream::add(const rendered_diagnostic& d) {
  // A finding folding others counts for itself plus each one folded into it.
  aggiungi(contati_, d.level, 1 + d.folded);
  const std::string margin(2 * profondita_lista(sarif_), ' ');
  // Only the first finding lacks the separating comma.
  std::string text = added_++ == 0 ? "\n" : ",\n";
  text += margin;
  // Strings hold no line end of their own (they are escaped): every line
  // end is the layout's.
  for (const char c : (sarif_ ? risultato_sarif(d) : diagnostica_json(d)).dump(2)) {
    text += c;
    // Each line of the finding's own dump is shifted right by the list's margin.
    if (c == '\n') text += margin;
  }
  return text;
}

std::string machine_report_stream::end(const conteggio_reperti& omessi) const {
  const std::string text = scheletro(sarif_, contati_, omessi).dump(2);
  const size_t after = text.find(chiave_lista(sarif_)) + chiave_lista(sarif_).size();
  std::string out;
  // With findings present, ']' goes on a new line one level shallower, under the list key. With
  // none it stays right after '[', as "[]".
  if (added_ > 0) {
    out += '\n';
    out.append(2 * (profondita_lista(sarif_) - 1), ' ');
  }
  out.append(text, after);
  out += '\n';
  return out;
}

namespace {

std::string intera(bool sarif, const std::vector<rendered_diagnostic>& diagnostiche,
                   const conteggio_reperti& omessi) {
  machine_report_stream stream(sarif);
  std::string out = stream.begin();
  for (const rendered_diagnostic& d : diagnostiche) out += stream.add(d);
  return out + stream.end(omessi);
}

}  // namespace

std::string json_report(const std::vector<rendered_diagnostic>& diagnostiche,
                        const conteggio_reperti& omessi) {
  return intera(false, diagnostiche, omessi);
}

std::string sarif_report(const std::vector<rendered_diagnostic>& diagnostiche,
                         const conteggio_reperti& omessi) {
  return intera(true, diagnostiche, omessi);
}
