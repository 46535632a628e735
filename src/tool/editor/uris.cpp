/*
 * Converts between file URIs and local paths, percent-decoding on the way in and percent-encoding
 * on the way out.
 */
#include "tool/editor/uris.h"

#include <cctype>

namespace {

int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string path_of_uri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return "";
  uri.remove_prefix(scheme.size());
  // "file://host/path": only the local host.
  const size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return "";
  const std::string_view host = uri.substr(0, slash);
  // A host other than empty or localhost names another machine's file, so the URI names no path
  // here.
  if (!host.empty() && host != "localhost") return "";
  uri.remove_prefix(slash);
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // A % followed by two hex digits becomes that byte; a % without them is kept as it is.
    if (uri[i] == '%' && i + 2 < uri.size() + 0 && hex(uri[i + 1]) >= 0 &&
        hex(uri[i + 2]) >= 0) {
      path += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  // "/C:/x" names "C:/x" on Windows.
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':' &&
      std::isalpha(static_cast<unsigned char>(path[1])))
    path.erase(0, 1);
  // A decoded NUL byte makes the URI name no path.
  if (path.find('\0') != std::string::npos) return "";
  return path;
}

std::string uri_of_path(std::string_view path) {
  std::string uri = "file://";
  if (path.empty() || path[0] != '/') uri += '/';
  static const char digits[] = "0123456789ABCDEF";
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    // Each byte outside letters, digits and -._~/: is written as %XX in capitals, so the two UTF-8
    // bytes of "à" become two escapes.
    if (std::isalnum(c) ||
        std::string_view("-._~/:").find(ch) != std::string_view::npos) {
      uri += ch;
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  return uri;
}
