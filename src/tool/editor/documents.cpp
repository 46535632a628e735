/*
 * Keeps the editor's open documents and turns their edits into builds and published findings. Each
 * open, change, save or close marks paths dirty and bumps a generation counter. `job()` copies the
 * open texts with the dirty paths and closed URIs, `run()` builds each dirty path's pairs from
 * that job alone, and `take()` accepts the result only if the generation is still the same;
 * otherwise it marks the paths dirty again. Accepted pairs replace the earlier pairs of those
 * paths, and each document they touch gets its findings gathered again and published.
 */
#include "tool/editor/documents.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_set>

#include "base/file_io.h"
#include "tool/editor/pair_build.h"
#include "tool/editor/uris.h"
#include "tool/platform/encoding.h"
#include "tool/platform/folder.h"
#include "tool/platform/identifiers.h"
#include "tool/session/source_pairs.h"

namespace {

bool regular_file(const std::string& path) {
  std::error_code e;
  return std::filesystem::is_regular_file(percorso_fs(path), e);
}

// Whether the file at `path` ends its lines with CR LF, the documents' own
// line ends, or has none yet (missing, empty, a single line). Only a
// regular file's first 64 KiB are read: a pipe or a device is taken as
// having none.
bool file_line_ends_crlf(const std::string& path) {
  // A missing file, or one that is not regular, is treated as CR LF, so nothing is read from a
  // pipe or a device.
  if (!regular_file(path)) return true;
  std::ifstream in(percorso_fs(path), std::ios::binary);
  std::string head(size_t{1} << 16, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // `gcount` trims the buffer to what was actually read, so a file shorter than 64 KiB leaves no
  // zero bytes behind.
  head.resize(static_cast<size_t>(in.gcount()));
  return head.find_first_of("\r\n") == std::string::npos || crlf_line_ends(head);
}

// What tells two findings apart, to keep each once.
std::string identity(const diagnostic& d) {
  // The key joins code, message, both range ends and each related place, so two findings differing
  // in any of these are both kept.
  std::string k = d.code + '\n' + d.message;
  for (const text_position& p : {d.range.start, d.range.end})
    k += '\n' + std::to_string(p.line) + ':' + std::to_string(p.character);
  for (const related_information& r : d.related) {
    k += '\n' + r.where.uri + ':' + std::to_string(r.where.range.start.line) + ':' +
         std::to_string(r.where.range.start.character) + r.message;
  }
  return k;
}

}  // namespace

std::optional<loaded_document> document_snapshot::load(const std::string& path,
                                                       std::string& problem) const {
  loaded_document d;
  const auto o = open_.find(path);
  if (o != open_.end()) {
    d.text = o->second.text;
    // The file's CR LF ends are put back only when the editor's text holds no CR at all; text that
    // already has CR goes to `text_to_save` with the flag off.
    const bool crlf = o->second.crlf && d.text.text().find('\r') == std::string::npos;
    saved_text s = text_to_save(d.text.text(), crlf);
    d.bytes = std::move(s.bytes);
    d.unencodable = std::move(s.unencodable);
    return d;
  }
  std::error_code e;
  // A missing path falls through to `read_file`, whose failure message becomes the problem; only
  // an existing non-regular file is refused here.
  if (std::filesystem::exists(percorso_fs(path), e) && !regular_file(path)) {
    problem = "cannot read '" + path + "': not a regular file";
    return std::nullopt;
  }
  // The read is capped at `massimo_documento` bytes.
  const Status s = read_file(path, d.bytes, {massimo_documento});
  if (!s.ok()) {
    problem = s.message();
    return std::nullopt;
  }
  // The built bytes stay Windows-1252 and the editor text is their UTF-8 decoding; a file read
  // from disk reports no unencodable characters.
  d.text = editor_text(cp1252_a_utf8(d.bytes));
  return d;
}

std::vector<std::pair<std::string, std::string>> document_snapshot::pairs_of(
    const std::string& path) const {
  return source_pairs(path, open_paths());
}

std::string document_snapshot::uri_of(const std::string& path) const {
  const auto o = open_.find(path);
  return o != open_.end() ? o->second.uri : uri_of_path(path);
}

std::vector<std::string> document_snapshot::open_paths() const {
  std::vector<std::string> out;
  for (const auto& [p, d] : open_) out.push_back(p);
  return out;
}

void document_store::open(const std::string& uri, const std::string& path,
                          int64_t version, std::string text) {
  // Opening a path that is already open replaces its URI, version and text.
  open_document& o = open_[path];
  o.uri = uri;
  o.path = path;
  o.version = version;
  o.text = editor_text(std::move(text));
  // The line-end style comes from the file as it is at open time and is not looked at again on
  // change.
  o.crlf = file_line_ends_crlf(path);
  mark(path);
}

bool document_store::change(const std::string& path, std::optional<text_range> range,
                            std::string_view text, std::optional<int64_t> version,
                            position_encoding e) {
  const auto o = open_.find(path);
  if (o == open_.end()) return false;
  // With a range, the edit is spliced in the client's position units; without one, the text is
  // replaced whole.
  if (range)
    o->second.text.replace(range->start, range->end, text, e);
  else
    o->second.text = editor_text(std::string(text));
  if (version) o->second.version = *version;
  mark(path);
  return true;
}

void document_store::saved(const std::string& path) {
  if (open_.count(path) > 0) mark(path);
}

void document_store::close(const std::string& uri, const std::string& path) {
  // Closing a path that is not open changes nothing and publishes nothing.
  if (open_.erase(path) == 0) return;
  // Its findings go; the documents built with it are built again with the
  // file in its place.
  closed_.push_back(uri);
  published_.erase(path);
  for (auto p = pairs_.begin(); p != pairs_.end();) {
    if (!p->second.holds(path)) {
      ++p;
      continue;
    }
    const built_pair& b = p->second;
    // For a line source built alone, `other` is empty; erasing and looking up the empty path then
    // do nothing.
    const std::string other = b.line_path == path ? b.train_path : b.line_path;
    published_.erase(other);
    p = pairs_.erase(p);
    // An open partner is rebuilt so that its findings come from the closed document's file.
    if (open_.count(other) > 0) mark(other);
  }
  dirty_.erase(path);
  // The bump makes any build already under way stale, so `take()` discards it.
  ++generation_;
}

void document_store::file_changed(const std::string& path) {
  // A disk change to an open document is ignored, since its editor text wins. Any other file
  // change marks every open document in the same folder, because pairing is found by folder.
  if (path.empty() || open_.count(path) > 0) return;
  const std::string folder = folder_in_path(path);
  for (const auto& [p, d] : open_) {
    if (folder_in_path(p) == folder) mark(p);
  }
}

const open_document* document_store::find(const std::string& path) const {
  const auto o = open_.find(path);
  return o == open_.end() ? nullptr : &o->second;
}

void document_store::mark(const std::string& path) {
  dirty_[path] = true;
  ++generation_;
}

build_job document_store::job(position_encoding e) {
  build_job j{generation_, document_snapshot(open_), {}, std::move(closed_), e};
  // `closed_` is cleared after the move so its moved-from state is not relied on.
  closed_.clear();
  for (const auto& [path, yes] : dirty_) {
    // Dirty paths closed since they were marked are dropped.
    if (open_.count(path) > 0) j.paths.push_back(path);
  }
  dirty_.clear();
  return j;
}

build_result document_store::run(const build_job& job) {
  build_result r{job.generation, job.paths, job.closed, {}};
  // A pair that two changed documents share is built once.
  std::map<std::string, built_pair> done;
  for (const std::string& path : job.paths) {
    std::vector<std::pair<std::string, built_pair>>& built = r.pairs.emplace_back();
    const auto pairs = job.documents.pairs_of(path);
    for (const auto& [line, train] : pairs) {
      const std::string key = line + "\n" + train;
      auto d = done.find(key);
      if (d == done.end())
        d = done.emplace(key, build_pair(job.documents, line, train, job.encoding)).first;
      built.emplace_back(key, d->second);
    }
    // A path with no pair gets the key "\n" plus its path, which no real pair key can match.
    if (!pairs.empty()) continue;
    if (!linea_dal_nome(path).empty()) {
      // No train source beside it: the line source's own half.
      built.emplace_back("\n" + path, build_pair(job.documents, path, "", job.encoding));
    } else {
      // No line source to build it with.
      built.emplace_back("\n" + path,
                         train_source_alone(path, job.documents.uri_of(path)));
    }
  }
  return r;
}

std::vector<publication> document_store::take(build_result r) {
  std::vector<publication> out;
  if (r.generation != generation_) {
    // Built from texts that have changed since: built again with them.
    for (const std::string& path : r.paths) {
      if (open_.count(path) > 0) dirty_[path] = true;
    }
    // Closed URIs carry over to the next job so that their empty publication is still sent.
    closed_.insert(closed_.end(), r.closed.begin(), r.closed.end());
    return out;
  }
  // Each closed document is published with no version and no findings, clearing it in the editor.
  for (const std::string& uri : r.closed) out.push_back({uri, std::nullopt, {}});
  std::set<std::pair<std::string, std::string>> touched;  // path, URI
  const auto touch = [&](const std::string& path, const std::string& uri) {
    if (!path.empty()) touched.emplace(path, uri);
  };
  for (size_t i = 0; i < r.paths.size(); ++i) {
    // Its pairs as last built go: a partner may have gone from the folder,
    // and its findings with it (published again below, empty if so).
    for (auto p = pairs_.begin(); p != pairs_.end();) {
      if (!p->second.holds(r.paths[i])) {
        ++p;
        continue;
      }
      touch(p->second.line_path, p->second.line_uri);
      touch(p->second.train_path, p->second.train_uri);
      p = pairs_.erase(p);
    }
    for (auto& [key, b] : r.pairs[i]) {
      // The line source is no longer alone.
      if (key.front() != '\n') pairs_.erase("\n" + b.line_path);
      touch(b.line_path, b.line_uri);
      touch(b.train_path, b.train_uri);
      pairs_[key] = std::move(b);
    }
  }
  for (const auto& [path, uri] : touched) {
    // The gathered list is also stored as the published findings that `findings()` returns; a
    // version is sent only for a document still open.
    std::vector<diagnostic>& kept = published_[path] = gather(path);
    const open_document* o = find(path);
    out.push_back({uri, o ? std::optional<int64_t>(o->version) : std::nullopt, kept});
  }
  return out;
}

std::vector<diagnostic> document_store::gather(const std::string& path) const {
  // A line source built with several train sources: each finding once.
  std::vector<diagnostic> all;
  std::unordered_set<std::string> seen;
  for (const auto& [key, b] : pairs_) {
    const std::vector<diagnostic>* from = b.line_path == path    ? &b.line_findings
                                          : b.train_path == path ? &b.train_findings
                                                                 : nullptr;
    if (from == nullptr) continue;
    for (const diagnostic& d : *from) {
      // The same finding from several pairs of one line source is kept only once, at its first
      // appearance in key order.
      if (seen.insert(identity(d)).second) all.push_back(d);
    }
  }
  return all;
}

const std::vector<diagnostic>& document_store::findings(const std::string& path) const {
  static const std::vector<diagnostic> none;
  const auto f = published_.find(path);
  return f == published_.end() ? none : f->second;
}

const pair_landings* document_store::landings(const std::string& path) const {
  for (const auto& [key, b] : pairs_) {
    // The first pair in key order that holds the path and was built gives the landings.
    if (b.holds(path) && b.landings) return b.landings.get();
  }
  return nullptr;
}
