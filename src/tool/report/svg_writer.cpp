/*
 * Builds SVG markup by appending to the string given to the writer. start writes an unclosed tag
 * with its attributes. open, leaf and element then finish that tag in their own way, and element
 * puts text between open and close.
 */
#include "tool/report/svg_writer.h"

#include "tool/report/markup.h"

svg_attribute::svg_attribute(std::string_view n, double v) : name(n), value(numero(v)) {}
svg_attribute::svg_attribute(std::string_view n, int64_t v)
    : name(n), value(std::to_string(v)) {}

// The tag is left open here, so every caller must follow with '>' or "/>".
void svg_writer::start(std::string_view tag, const svg_attributes& attributes) {
  out_ += '<';
  out_ += tag;
  for (const svg_attribute& a : attributes) {
    out_ += ' ';
    out_ += a.name;
    out_ += "=\"";
    // Only the value goes through testo_xml; the attribute name and the tag are appended
    // unchanged.
    testo_xml(out_, a.value);
    out_ += '"';
  }
}

void svg_writer::open(std::string_view tag, const svg_attributes& attributes) {
  start(tag, attributes);
  out_ += '>';
}

void svg_writer::close(std::string_view tag) {
  out_ += "</";
  out_ += tag;
  out_ += '>';
}

void svg_writer::leaf(std::string_view tag, const svg_attributes& attributes) {
  start(tag, attributes);
  out_ += "/>";
}

void svg_writer::element(std::string_view tag, const svg_attributes& attributes,
                         std::string_view text) {
  open(tag, attributes);
  // The text goes through testo_xml too, unlike markup(), which appends its argument as it is.
  testo_xml(out_, text);
  close(tag);
}

void svg_writer::title(std::string_view text) { element("title", {}, text); }

void svg_writer::text(std::string_view utf8) { testo_xml(out_, utf8); }
