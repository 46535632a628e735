// What a file held when it was read, so that, just before it is replaced,
// we can tell whether it is still that file: an edit an author saved in the
// meantime must never be lost under the replacement.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_io.h"

struct file_stamp {
  file_id id;                                  // which file it was
  uint64_t size = 0;                           // its size in bytes
  std::filesystem::file_time_type modified{};  // its last change
  uint64_t hash = 0;                           // of its content (content_hash)
};

// A 64-bit hash of `bytes` (FNV-1a), to tell one content from another.
uint64_t content_hash(std::string_view bytes);

// The stamp of the file at `path`, which was read as `bytes` from the file
// `id`.
file_stamp stamp_file(const std::string& path, const file_id& id, std::string_view bytes);

// "" when the file at `path` is still the one stamped (same file, size,
// time and content); otherwise what changed, in words.
std::string change_since(const std::string& path, const file_stamp& stamp);
