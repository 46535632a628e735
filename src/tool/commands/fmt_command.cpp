// scenario fmt [--check] FILE...: each source document's rows in columns,
// the file rewritten in place only when that changes it. Every document is
// built with the other documents of its pairs (read, never written) before
// and after, in memory; a document whose build would change is refused and
// left as it is.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_io.h"
#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/commands/command_list.h"
#include "tool/platform/encoding.h"
#include "tool/platform/file_stamp.h"
#include "tool/platform/folder.h"
#include "tool/platform/output_check.h"
#include "tool/session/in_memory_build.h"
#include "tool/session/source_format.h"
#include "tool/session/source_pairs.h"

namespace {

// Its options.
struct opzioni_fmt {
  std::vector<std::string> file;  // the documents to format, as typed
  bool verifica = false;          // --check: write nothing, tell what would change
  bool read_only_too = false;     // --allow-read-only: format read-only files too
};

// How many changed lines --check shows of each file.
constexpr size_t lines_shown = 3;

std::vector<std::string_view> split_lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t stop = start;
    while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
    lines.push_back(bytes.substr(start, stop - start));
    if (stop < bytes.size() && bytes[stop] == '\r' && stop + 1 < bytes.size() &&
        bytes[stop + 1] == '\n')
      ++stop;
    start = stop + 1;
  }
  return lines;
}

// A document's line on a terminal: in UTF-8, a tab as "\t", so that the
// blanks formatting changes show as they are.
std::string shown_line(std::string_view cp1252) {
  return controlli_visibili(cp1252_a_utf8(cp1252));
}

// The lines formatting changes, as a unified diff shows them, the first few.
std::string changed_lines(const std::string& path, std::string_view before,
                          std::string_view after) {
  const std::vector<std::string_view> a = split_lines(before);
  const std::vector<std::string_view> b = split_lines(after);
  std::string out = "--- " + controlli_visibili(path) + "\n+++ " +
                    controlli_visibili(path) + " (formatted)\n";
  size_t changed = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (++changed > lines_shown) continue;
    const std::string n = std::to_string(i + 1);
    out += "@@ -" + n + " +" + n + " @@\n-" + shown_line(a[i]) + "\n+" +
           shown_line(b[i]) + "\n";
  }
  if (changed > lines_shown) {
    out += "... and " + std::to_string(changed - lines_shown) + " more line" +
           (changed - lines_shown == 1 ? "" : "s") + "\n";
  }
  return out;
}

// What writing over `path` would do that no author expects: replace a link
// with a file, part a file from its other names, or replace a file its
// author made read-only (unless `read_only_too`).
std::string unsafe_to_rewrite(const std::string& path, bool read_only_too) {
  std::error_code e;
  const std::filesystem::path p = percorso_fs(path);
  const std::filesystem::file_status s = std::filesystem::symlink_status(p, e);
  if (e) return "";  // reading it has said what is wrong already
  if (std::filesystem::is_symlink(s)) {
    return "'" + path +
           "' is a link, and rewriting it would put a file in its place; "
           "format the file it leads to";
  }
  if (!std::filesystem::is_regular_file(s)) return "'" + path + "' is not a regular file";
  const uintmax_t names = std::filesystem::hard_link_count(p, e);
  if (!e && names > 1) {
    return "'" + path + "' has " + std::to_string(names) +
           " names (hard links), and rewriting it would part them; format a copy";
  }
  using std::filesystem::perms;
  if (!read_only_too && (s.permissions() & (perms::owner_write | perms::group_write |
                                            perms::others_write)) == perms::none) {
    return "'" + path + "' is read-only; --allow-read-only formats it all the same";
  }
  return "";
}

// Asked just before the formatted file is renamed into place: the file must
// still be the one that was read, or an edit saved meanwhile would be lost.
Status unchanged_since_read(const std::string& path, const file_stamp& stamp) {
  const std::string change = change_since(path, stamp);
  if (change.empty()) return Status::success();
  return Status::failure(
      "cannot format", path,
      change +
          " since it was read (saved meanwhile?); it is left as it is, "
          "format it again");
}

// One file: 0 formatted already or now, 1 it would change (--check), 2 it
// could not be formatted (said on stderr).
int format_file(const std::string& path, const opzioni_fmt& o, std::string& shown) {
  source_document doc{path, ""};
  file_id id;
  Status s = read_file(path, doc.bytes, {massimo_documento, &id});
  if (!s.ok()) return fail(s.message());
  const file_stamp stamp = stamp_file(path, id, doc.bytes);

  std::vector<source_document> partners;
  std::vector<read_document> read{{path, id}};
  for (const auto& [line, train] : source_pairs(path)) {
    source_document p{line == path ? train : line, ""};
    file_id partner_id;
    s = read_file(p.path, p.bytes, {massimo_documento, &partner_id});
    if (!s.ok()) return fail(s.message());
    read.push_back({p.path, partner_id});
    partners.push_back(std::move(p));
  }
  const formatted_source f = format_source(doc, partners);
  if (!f.refusal.empty()) return fail("cannot format '" + path + "': " + f.refusal);
  if (!f.changed) return exit_status::ok;
  if (o.verifica) {
    shown += changed_lines(path, doc.bytes, f.bytes);
    return exit_status::errors;
  }
  // The file is the output: never one of the partners it was proven with
  // (a second name of one of them), never a link or a device.
  std::string why = unsafe_to_rewrite(path, o.read_only_too);
  if (why.empty()) {
    const std::vector<read_document> partners_read(read.begin() + 1, read.end());
    why = check_outputs({{"the formatted document", path}}, partners_read,
                        {"format a copy", ""});
  }
  if (!why.empty()) return fail("cannot format '" + path + "': " + why);
  s = replace_file(path, f.bytes, [&] { return unchanged_since_read(path, stamp); });
  if (!s.ok()) return fail(s.message());
  shown += "formatted " + controlli_visibili(path) + "\n";
  return exit_status::ok;
}

int run_fmt(const opzioni_fmt& o) {
  int status = exit_status::ok;
  for (const std::string& path : o.file) {
    std::string shown;
    const int one = format_file(path, o, shown);
    if (!shown.empty() && print_output(shown, exit_status::ok) != exit_status::ok)
      return exit_status::failure;
    status = std::max(status, one);
  }
  return status;
}

command_run define_fmt(CLI::App& c, const global_options&) {
  auto o = std::make_shared<opzioni_fmt>();
  c.add_option("FILE", o->file,
               "A line source (<line>_linea.txt) or a train source (<line>_<train>-.txt)")
      ->required()
      ->type_name("");
  c.add_flag("--check", o->verifica,
             "Write nothing: show the lines formatting would change in each file");
  c.add_flag("--allow-read-only", o->read_only_too,
             "Format read-only files too (they stay read-only)");
  c.footer(
      "Within each block the rows' fields start at one column; only the blanks between "
      "a comma and the next field change, and lines that are not rows stay as they are. "
      "Each file is built with the other documents of its pairs in its folder (read, "
      "never written) before and after formatting, in memory; if anything built would "
      "differ, the file is refused and left as it is. A file is rewritten only when "
      "formatting changes it, under a temporary name renamed into place, keeping its "
      "mode, owner and group; links, devices, files with other names and read-only "
      "files are refused. Just before the rename the file must still be the one read "
      "(same file, size, time and content): one saved meanwhile is left as it is. Exit "
      "status: 0 every file is formatted, "
      "1 (--check) some file would change, 2 a usage error, a file failure or a refused "
      "file (every other file is still done).");
  return [o] { return run_fmt(*o); };
}

}  // namespace

const command fmt_command{
    "fmt", "Line up the fields of the source documents' rows in columns, in place",
    define_fmt};
