/*
 * Records a file's identity, size, write time and a content hash when it is read. Before the file
 * is replaced, its state on disk is compared against that record, and any difference is named in
 * words.
 */
#include "tool/platform/file_stamp.h"

#include <system_error>

#include "tool/platform/folder.h"

uint64_t content_hash(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    // Each byte is taken as unsigned, so bytes above 0x7F hash the same whether char is signed or
    // not.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

file_stamp stamp_file(const std::string& path, const file_id& id,
                      std::string_view bytes) {
  file_stamp s;
  s.id = id;
  s.size = bytes.size();
  std::error_code e;
  s.modified = std::filesystem::last_write_time(percorso_fs(path), e);
  s.hash = content_hash(bytes);
  return s;
}

std::string change_since(const std::string& path, const file_stamp& stamp) {
  // Checks run cheapest first: identity, size, time, and only then a full read and hash. The first
  // difference found is the one reported.
  if (!(entry_id(path) == stamp.id)) return "another file has taken its place";
  std::error_code e;
  const std::filesystem::path p = percorso_fs(path);
  const uintmax_t size = std::filesystem::file_size(p, e);
  if (e || size != stamp.size) return "its size has changed";
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(p, e);
  if (e || modified != stamp.modified) return "it has been written";
  // Same size and time: an edit within the clock's step, or one that set
  // the time back, still shows in the content.
  std::string now;
  if (!read_file(path, now, {stamp.size}).ok() || content_hash(now) != stamp.hash)
    return "its content has changed";
  return "";
}
