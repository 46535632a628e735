// SVG written one element at a time. Every attribute's value is quoted and
// escaped here and nowhere else, so that no text from the documents can be
// taken as markup; numbers are written as `numero` writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An attribute: its name and its value, as text or as a number.
struct svg_attribute {
  std::string_view name;
  std::string value;

  svg_attribute(std::string_view n, std::string v) : name(n), value(std::move(v)) {}
  svg_attribute(std::string_view n, const char* v) : name(n), value(v) {}
  svg_attribute(std::string_view n, double v);   // to 0.1
  svg_attribute(std::string_view n, int64_t v);  // whole metres
  svg_attribute(std::string_view n, int v) : svg_attribute(n, int64_t{v}) {}
};
using svg_attributes = std::vector<svg_attribute>;

class svg_writer {
 public:
  explicit svg_writer(std::string& out) : out_(out) {}

  // <tag a="v" ...>, closed later with close(tag).
  void open(std::string_view tag, const svg_attributes& attributes);
  void close(std::string_view tag);
  // <tag a="v" .../>
  void leaf(std::string_view tag, const svg_attributes& attributes);
  // <tag a="v" ...>text</tag>, the text escaped.
  void element(std::string_view tag, const svg_attributes& attributes,
               std::string_view text);
  // <title>text</title>: a tooltip.
  void title(std::string_view text);
  // Text escaped, and markup made elsewhere as it is.
  void text(std::string_view utf8);
  void markup(std::string_view m) { out_ += m; }

 private:
  void start(std::string_view tag, const svg_attributes& attributes);
  std::string& out_;
};
