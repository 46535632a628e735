/*
 * Builds the route profile as one SVG: stacked lanes of marks and labels over elevation, gradient,
 * speed and adhesion charts, with an axis of route metres. scale_di fixes each chart's value range
 * once, and draw_profile fixes the horizontal scale from the route's end. profile_layers then
 * writes the layers in paint order into one svg_writer. Terrain and series sit in a group whose
 * transform maps metres to SVG units, so their x values are raw metres. Everything else uses
 * scala::x, and the axis, series, values and marks are clipped to the plot. The svg element's data
 * attributes and the data-m, data-a and data-k attributes carry what the page's script needs to
 * zoom and read out values.
 */
#include "tool/report/profile_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tool/report/drawing_text.h"
#include "tool/report/markup.h"
#include "tool/report/profile_style.h"
#include "tool/report/svg_writer.h"

namespace profilo {

// Maps quota_alta to the chart's top and quota_bassa to its bottom. scale_di keeps the two at
// least 2 m apart, so the division is never by zero.
double scale_verticali::y_quota(double z) const {
  return quota_alto + quota_altezza * (quota_alta - z) / (quota_alta - quota_bassa);
}

// 0 km/h falls on the bottom of the chart and velocita_massima on its top.
double scale_verticali::y_velocita(double kmh) const {
  return velocita_alto + velocita_altezza * (1 - kmh / velocita_massima);
}

// Keeps a 4-unit inset at the top and the bottom, so the step line never lies on the lane's edges.
double scale_verticali::y_aderenza(double a) const {
  return aderenza_alto + 4 +
         (aderenza_altezza - 8) * (aderenza_alta - a) / (aderenza_alta - aderenza_bassa);
}

scale_verticali scale_di(const vista_percorso& v) {
  scale_verticali s;
  // Both bounds start at 0, so the range always takes in 0 m even for a line that lies wholly
  // above or below it.
  double basso = 0, alto = 0;
  for (const punto_quota& p : v.quota) {
    basso = std::min(basso, p.quota);
    alto = std::max(alto, p.quota);
  }
  // Pads by 8% of the range, at least 1 m. For example, quotas 0..250 give a margin of 20 and a
  // range of -20..270.
  const double margine = std::max(1.0, (alto - basso) * 0.08);
  s.quota_bassa = basso - margine;
  s.quota_alta = alto + margine;

  // Covers both the speed limits and the slowdowns' values, never less than 50.
  double m = 50;
  for (const tratto_costante& t : v.velocita) m = std::max(m, t.valore);
  for (const segno& g : v.segni) {
    if (g.tipo == tipo_segno::rallentamento)
      m = std::max(m, static_cast<double>(g.valore));
  }
  // Rounds up to a multiple of 50, so the 50 km/h grid lines in lanes end exactly at the top. For
  // example, 137 becomes 150.
  s.velocita_massima = std::ceil(m / 50) * 50;

  // With no adhesion data, the struct's own bounds are kept.
  if (!v.aderenza.empty()) {
    s.aderenza_bassa = s.aderenza_alta = v.aderenza.front().valore;
    for (const tratto_costante& t : v.aderenza) {
      s.aderenza_bassa = std::min(s.aderenza_bassa, t.valore);
      s.aderenza_alta = std::max(s.aderenza_alta, t.valore);
    }
  }
  // Widens a narrow range downward to 10 units under its top. For example, 30..35 becomes 25..35,
  // which also keeps y_aderenza's divisor non-zero.
  if (s.aderenza_alta - s.aderenza_bassa < 10) s.aderenza_bassa = s.aderenza_alta - 10;
  return s;
}

}  // namespace profilo

namespace {

using namespace profilo;

// The route's metres as drawn at the whole route's scale.
struct scala {
  double k;  // SVG units per metre
  // Used outside the transformed data group. Inside it, x is written in plain metres.
  double x(int64_t m) const { return sinistra + static_cast<double>(m) * k; }
};

// "0,60,12;600,-11,13;...;341000": each stretch's start, value and source
// line (0 when not known), then the end of the last, for the script's
// readout and labels.
std::string serie(const std::vector<tratto_costante>& tt) {
  std::string out;
  for (const tratto_costante& t : tt) {
    out += std::to_string(t.da) + "," + numero(t.valore, 2) + "," +
           std::to_string(t.fonte.numero) + ";";
  }
  // The final end is written only when there are stretches, so an empty series gives an empty
  // string.
  out += tt.empty() ? "" : std::to_string(tt.back().a);
  return out;
}

// Appends each part in turn (a path's commands and numbers).
template <typename... Part>
void append(std::string& out, const Part&... parts) {
  ((out += parts), ...);
}

// The drawing as it is laid, layer by layer, bottom up.
struct profile_layers {
  svg_writer& w;
  const vista_percorso& v;
  const opzioni_disegno& o;
  scala s;
  scale_verticali sv;

  // A tooltip, when there is one.
  void tooltip(const std::string& text) const {
    if (!text.empty()) w.title(text);
  }

  // A mark drawn from the symbol `symbol` at metre m.
  void use(const char* symbol, int64_t m, double y, const std::string& tip,
           const char* kind = nullptr) const {
    // data-m lets the script move the mark on zoom. kind, when given, adds a class that restyles
    // the symbol.
    svg_attributes a = {
        {"href", std::string("#") + symbol}, {"x", s.x(m)}, {"y", y}, {"data-m", m}};
    if (kind != nullptr) a.emplace_back("class", kind);
    w.open("use", a);
    tooltip(tip);
    w.close("use");
  }

  // A bar over from..to (at least 2 units wide, as the script keeps it).
  void bar(int64_t from, int64_t to, double y, double h, const char* kind,
           const std::string& tip) const {
    // The 2-unit minimum keeps a short or zero-length stretch visible at the whole route's scale.
    const double x = s.x(from), wide = std::max(2.0, s.x(to) - x);
    w.open("rect", {{"class", kind},
                    {"x", x},
                    {"y", y},
                    {"width", wide},
                    {"height", h},
                    {"data-m", from},
                    {"data-a", to}});
    tooltip(tip);
    w.close("rect");
  }

  // A label that shows only at the scales where it has room. A label at the
  // plot's edge is pushed inside it, so that it shows whole.
  void label(const etichetta_posata& e, double y, const char* kind, double px) const {
    const double half = larghezza_testo(e.testo, px) / 2;
    // The centre is clamped to [left + half, right - half]. The outer max keeps that range valid
    // when the text is wider than the plot, and the label then starts at the left edge.
    const double x = std::clamp(s.x(e.metri), sinistra + half,
                                std::max(sinistra + half, larghezza - destra - half));
    // The class gains " h" when the label needs a finer scale than the whole route's. data-k holds
    // that scale so the script can show the label on zoom.
    w.element("text",
              {{"class", std::string(kind) + (e.scala_minima > s.k ? " h" : "")},
               {"x", x},
               {"y", y},
               {"data-m", e.metri},
               {"data-k", numero(e.scala_minima, 7)}},
              e.testo);
  }

  // The <svg> element with what the script reads, the title, the style
  // sheet, the symbols, the background and the heading.
  void frame() const {
    std::string km;
    for (const campata_km& c : v.progressive) {
      km += std::to_string(c.da) + "," + std::to_string(c.a) + "," +
            std::to_string(c.km_da) + "," + std::to_string(c.verso) + ";";
    }
    // The data-* attributes give the script the layout and every series. data-fine is at least 1
    // so that the script's scale stays finite.
    w.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"id", "profilo"},
                   {"viewBox", "0 0 " + numero(larghezza) + " " + numero(altezza)},
                   {"width", larghezza},
                   {"height", altezza},
                   {"data-fine", std::max<int64_t>(v.fine, 1)},
                   {"data-x0", sinistra},
                   {"data-w", piano},
                   {"data-y-quota", quota_alto},
                   {"data-y-pendenza", pendenza_alto},
                   {"data-y-velocita", velocita_alto},
                   {"data-h-velocita", velocita_altezza},
                   {"data-y-asse", asse_alto},
                   {"data-km", km},
                   {"data-pend", serie(v.pendenze)},
                   {"data-vel", serie(v.velocita)},
                   {"data-ader", serie(v.aderenza)},
                   {"data-vmax", sv.velocita_massima},
                   {"data-linea", v.nome_linea},
                   {"data-treno", v.nome_treno}});
    tooltip(o.titolo);
    w.open("style", {});
    w.markup(profile_style);
    w.close("style");
    w.markup(profile_symbols);
    w.open("clipPath", {{"id", "ritaglio"}});
    // The clip reaches 6 units past each end of the plot, so marks and ticks at metre 0 and at the
    // end are not cut in half.
    w.leaf("rect",
           {{"x", sinistra - 6}, {"y", "0"}, {"width", piano + 12}, {"height", altezza}});
    w.close("clipPath");
    w.leaf("rect", {{"class", "fondo"},
                    {"x", "0"},
                    {"y", "0"},
                    {"width", larghezza},
                    {"height", altezza}});
    w.element("text", {{"x", "8"}, {"y", "14"}, {"font-weight", "bold"}}, o.titolo);
  }

  // A horizontal grid line across the plot.
  void grid_line(double y) const {
    w.leaf("line", {{"class", "riga"},
                    {"x1", sinistra},
                    {"x2", larghezza - destra},
                    {"y1", y},
                    {"y2", y}});
  }

  // Lane names, the charts' names and scales, the horizontal grid.
  void lanes() const {
    // Each lane is named at its mid-height and closed by a grid line along its bottom.
    for (const corsia& c : corsie) {
      w.element("text",
                {{"class", "corsia"}, {"x", "8"}, {"y", c.alto + c.altezza / 2 + 4}},
                c.nome);
      grid_line(c.alto + c.altezza);
    }
    const auto chart = [&](const char* name, double y) {
      w.element("text", {{"class", "corsia"}, {"x", "8"}, {"y", y}}, name);
    };
    chart("Elevation (m)", quota_alto + 12);
    chart("Gradient (\u2030)", pendenza_alto + 12);
    chart("Speed (km/h)", velocita_alto + 12);
    chart("Adhesion", aderenza_alto + 12);
    chart("Route (km)", asse_alto + 17);
    chart("Line km", asse_alto + 38);
    const auto scale = [&](double y, const std::string& text) {
      grid_line(y);
      w.element("text", {{"class", "scala"}, {"x", sinistra - 4}, {"y", y + 3}}, text);
    };
    // The elevation scale shows the actual lowest and highest quota, not the padded range, and a
    // flat profile gets one label.
    if (!v.quota.empty()) {
      double low = v.quota.front().quota, high = low;
      for (const punto_quota& p : v.quota) {
        low = std::min(low, p.quota);
        high = std::max(high, p.quota);
      }
      scale(sv.y_quota(high), numero(high, 1));
      if (high != low) scale(sv.y_quota(low), numero(low, 1));
    }
    // velocita_massima is a multiple of 50, so the last grid line is the chart's top.
    for (double kmh = 0; kmh <= sv.velocita_massima; kmh += 50) {
      scale(sv.y_velocita(kmh), numero(kmh, 0));
    }
    scale(sv.y_aderenza(sv.aderenza_alta), numero(sv.aderenza_alta, 0));
    scale(sv.y_aderenza(sv.aderenza_bassa), numero(sv.aderenza_bassa, 0));
  }

  // Route ticks every `step` metres and the grid lines through the charts.
  void axis() const {
    // The step is passo_tondo of the metres that fill 70 units. The loop runs to v.fine inclusive,
    // so an end that falls on a step is ticked too.
    const int64_t step = passo_tondo(70 / s.k);
    w.open("g", {{"id", "asse"}});
    for (int64_t m = 0; m <= v.fine; m += step) {
      const double x = s.x(m);
      w.leaf("line", {{"class", "griglia"},
                      {"x1", x},
                      {"x2", x},
                      {"y1", quota_alto},
                      {"y2", asse_alto + 6}});
      w.element("text", {{"class", "tacca"}, {"x", x}, {"y", asse_alto + 17}},
                testo_km(m, step));
    }
    w.close("g");
  }

  // Mountains shaded, the elevation and the ground under it, the gradient
  // band (one path per sense).
  void terrain() const {
    // Drawn inside the metre-scaled group, so x and width are in metres. The width of at least 1 m
    // keeps a zero-length mountain present.
    for (const tratto_costante& t : v.montagne) {
      // Spans from the top of elevation to the bottom of the gradient band.
      w.open("rect", {{"class", "monte"},
                      {"x", t.da},
                      {"width", std::max<int64_t>(t.a - t.da, 1)},
                      {"y", quota_alto},
                      {"height", pendenza_alto + pendenza_altezza - quota_alto}});
      tooltip(suggerimento(v, t.suggerimento, t.fonte, false, o.per_pagina));
      w.close("rect");
    }
    // A single quota point makes no line, so both paths are then left out.
    if (v.quota.size() > 1) {
      std::string line;
      for (size_t i = 0; i < v.quota.size(); ++i) {
        append(line, i == 0 ? "M" : "L", std::to_string(v.quota[i].metri), " ",
               numero(sv.y_quota(v.quota[i].quota)));
      }
      // The ground closes the elevation line down to the chart's bottom and back along it to metre
      // 0.
      w.leaf("path", {{"class", "terreno"},
                      {"d", line + "V" + numero(quota_alto + quota_altezza) + "H0Z"}});
      w.leaf("path", {{"class", "quota"}, {"id", "quota"}, {"d", line}});
    }
    // Each stretch is a closed rectangle sub-path added to one of three paths by its sign. All
    // three paths are written even when empty.
    std::string up, down, flat;
    for (const tratto_costante& t : v.pendenze) {
      std::string& d = t.valore > 0 ? up : t.valore < 0 ? down : flat;
      append(d, "M", std::to_string(t.da), " ", numero(pendenza_alto), "H",
             std::to_string(t.a), "V", numero(pendenza_alto + pendenza_altezza), "H",
             std::to_string(t.da), "Z");
    }
    w.leaf("path", {{"class", "sale"}, {"d", up}});
    w.leaf("path", {{"class", "scende"}, {"d", down}});
    w.leaf("path", {{"class", "piano"}, {"d", flat}});
  }

  // A series as a step line.
  template <typename Y>
  void steps(const std::vector<tratto_costante>& tt, Y y, const char* kind,
             const char* id) const {
    // An empty series writes no path, unlike the gradient paths.
    if (tt.empty()) return;
    std::string d;
    for (const tratto_costante& t : tt) {
      // Only the first stretch writes its start. Each later one goes vertically to its value, then
      // horizontally to its own end.
      if (d.empty()) {
        d += 'M';
        d += std::to_string(t.da);
        d += ' ';
      } else {
        d += 'V';
      }
      d += numero(y(t.valore));
      d += 'H';
      d += std::to_string(t.a);
    }
    w.leaf("path", {{"class", kind}, {"id", id}, {"d", d}});
  }

  // The speed limit as a step line, the slowdowns' lower limits over it,
  // the adhesion, and the end of the route.
  void series() const {
    steps(
        v.velocita, [&](double kmh) { return sv.y_velocita(kmh); }, "linea", "velocita");
    std::string slowdowns;
    for (const segno& g : v.segni) {
      if (g.tipo != tipo_segno::rallentamento) continue;
      // A slowdown line is at least 50 m long, so a point-like slowdown still shows.
      append(slowdowns, "M", std::to_string(g.da), " ", numero(sv.y_velocita(g.valore)),
             "H", std::to_string(std::max(g.a, g.da + 50)));
    }
    w.leaf("path", {{"class", "ral"}, {"id", "rallentamenti"}, {"d", slowdowns}});
    steps(
        v.aderenza, [&](double a) { return sv.y_aderenza(a); }, "ader", "aderenza");
    // The end line is drawn only for a route length within 1..fine.
    if (v.lunghezza > 0 && v.lunghezza <= v.fine) {
      w.leaf("line", {{"class", "fine"},
                      {"x1", v.lunghezza},
                      {"x2", v.lunghezza},
                      {"y1", corsie[0].alto},
                      {"y2", asse_alto}});
    }
  }

  // Gradient values in the band and speed values over their steps, where
  // they have room at the whole route's scale (the script redoes them on
  // zoom).
  void values() const {
    // Written outside the metre-scaled group, so positions go through scala::x.
    w.open("g", {{"id", "valori"}});
    for (const tratto_costante& t : v.pendenze) {
      const std::string text = numero(t.valore, 1);
      // A value is written only when its stretch is at least 4 units wider than its text at the
      // whole route's scale.
      if ((s.x(t.a) - s.x(t.da)) < larghezza_testo(text, 9) + 4) continue;
      // The midpoint uses integer metres, so an odd sum rounds down.
      w.element(
          "text",
          {{"class", "vp"}, {"x", s.x((t.da + t.a) / 2)}, {"y", pendenza_alto + 12}},
          text);
    }
    for (const tratto_costante& t : v.velocita) {
      const std::string text = numero(t.valore, 0);
      if ((s.x(t.a) - s.x(t.da)) < larghezza_testo(text, 9) + 4) continue;
      w.element("text",
                {{"class", "vv"},
                 {"x", s.x((t.da + t.a) / 2)},
                 {"y", sv.y_velocita(t.valore) - 3}},
                text);
    }
    w.close("g");
  }

  // Labels are collected per row while marks are drawn, so that each row's labels can be laid out
  // together.
  struct labels {
    std::vector<etichetta_da_posare> names, signs, posts;
  };

  // One mark in its lane; the labels it brings are laid afterwards.
  void mark(const segno& g, labels& l) const {
    const corsia& c = corsia_di(g.tipo);
    // Most marks sit at their lane's mid-height. Stations, stops and signs use fixed offsets from
    // the lane's top, and posts and crossings sit in the axis rows.
    const double y = c.alto + c.altezza / 2;
    const std::string tip =
        suggerimento(v, g.suggerimento, g.fonte, g.aggiunto, o.per_pagina);
    switch (g.tipo) {
      case tipo_segno::stazione:
        bar(g.da, g.a, c.alto + 16, 6, "staz", tip);
        l.names.push_back({g.valore, g.etichetta, g.priorita});
        break;
      case tipo_segno::fermata:
        use("p-fer", g.da, c.alto + 31, tip);
        break;
      case tipo_segno::segnale:
        use("p-sig", g.da, y, tip);
        break;
      case tipo_segno::rallentamento:
        bar(g.da, g.a, y - 3, 6, "barra-ral", tip);
        break;
      case tipo_segno::avviso:
        use("p-avv", g.da, y, tip);
        break;
      case tipo_segno::abbattimento:
        // A value of 0 adds the class "zero" to the symbol.
        use("p-ab", g.da, y, tip, g.valore == 0 ? "zero" : nullptr);
        break;
      case tipo_segno::indicatori:
        use("p-ind", g.da, y, tip);
        break;
      case tipo_segno::cartello:
        use("p-car", g.da, c.alto + 7, tip);
        l.signs.push_back({g.da, g.etichetta, 0});
        break;
      case tipo_segno::reperto:
        finding(g, c, y, tip);
        break;
      case tipo_segno::cippo:
        use("p-km", g.da, asse_alto + 28, tip);
        l.posts.push_back({g.da, g.etichetta, g.priorita});
        break;
      case tipo_segno::passaggio:
        use("p-pas", g.da, asse_alto + 28, tip);
        // A crossing's label is given priority 1000.
        l.posts.push_back({g.da, g.etichetta, 1000});
        break;
    }
  }

  // A finding: its mark in its lane and a line down to the axis.
  void finding(const segno& g, const corsia& c, double y, const std::string& tip) const {
    // Error findings keep the symbol's own style. Warnings and notes add a class.
    const char* kind = g.livello == severity::error     ? nullptr
                       : g.livello == severity::warning ? "avviso-rep"
                                                        : "nota-rep";
    const double x = s.x(g.da);
    // The line runs from the bottom of the finding's lane down to the axis.
    w.leaf("line", {{"class", "rep-line"},
                    {"x1", x},
                    {"x2", x},
                    {"y1", c.alto + c.altezza},
                    {"y2", asse_alto},
                    {"data-m", g.da}});
    use("p-rep", g.da, y, tip, kind);
  }

  // The marks, each at its metres, then their labels.
  void marks() const {
    w.open("g", {{"id", "segni"}});
    labels l;
    // Every mark is written before any label, so labels paint over marks.
    for (const segno& g : v.segni) mark(g, l);
    // Station names sit at the top of the first lane, sign texts in the sixth lane, and post
    // labels under the axis.
    for (const etichetta_posata& e : posa_etichette(l.names, 10, 6))
      label(e, corsie[0].alto + 11, "nome", 10);
    for (const etichetta_posata& e : posa_etichette(l.signs, 8, 4))
      label(e, corsie[5].alto + 24, "testo-car", 8);
    for (const etichetta_posata& e : posa_etichette(l.posts, 9, 6))
      label(e, asse_alto + 40, "km", 9);
    w.close("g");
  }

  // The cursor's hairline, moved by the script.
  void cursor() const {
    // Drawn last and outside the clip group, so it lies over everything. It starts at x 0 until
    // the script moves it.
    w.leaf("line", {{"id", "cursore"},
                    {"class", "h"},
                    {"x1", "0"},
                    {"x2", "0"},
                    {"y1", corsie[0].alto},
                    {"y2", asse_alto + 44},
                    {"stroke", "#000"},
                    {"stroke-width", ".6"}});
  }
};

}  // namespace

std::string draw_profile(const vista_percorso& v, const opzioni_disegno& o) {
  // A route of length 0 is treated as 1 m, which keeps the scale finite.
  const int64_t fine = std::max<int64_t>(v.fine, 1);
  std::string out;
  out.reserve(1 << 16);
  svg_writer w(out);
  // The whole route fills the plot width piano.
  const scala s{piano / static_cast<double>(fine)};
  const profile_layers layers{w, v, o, s, scale_di(v)};
  layers.frame();
  layers.lanes();
  // The axis, the data, the values and the marks are clipped to the plot. The lanes' names and
  // scales to its left are not.
  w.open("g", {{"clip-path", "url(#ritaglio)"}});
  layers.axis();
  // The data, x in metres.
  w.open("g", {{"class", "dati"},
               {"id", "dati"},
               {"transform",
                "matrix(" + numero(s.k, 9) + " 0 0 1 " + numero(sinistra) + " 0)"}});
  // Terrain and series are written inside the metre-scaled group opened just above.
  layers.terrain();
  layers.series();
  w.close("g");
  // The data group is closed first, so values and marks are placed in SVG units through scala::x.
  layers.values();
  layers.marks();
  w.close("g");
  // Comes after the clip group is closed, so the cursor is not clipped.
  layers.cursor();
  w.close("svg");
  return out;
}
