/*
 * Draws the plan polyline as the SVG plan map. proietta fits metres 0..ultimo into the map's box
 * at one scale, and metri_tenuti thins the points in drawing units. draw_plan wraps the polyline,
 * the projection and the kept metres in a contesto, which gives every layer its positions and path
 * strings. plan_layers then writes the layers into one svg_writer in paint order, bottom up:
 * frame, stretches, the line and its run-off, ticks, signs, stations, and the scale bar with the
 * legend. The kept metres can come in through draw_plan's pointer and go back out through it, so a
 * caller that draws the same tracciato again does not thin it twice.
 */
#include "tool/report/plan_drawing.h"

#include <algorithm>
#include <cmath>

#include "tool/report/drawing_text.h"
#include "tool/report/markup.h"
#include "tool/report/svg_writer.h"
#include "tool/report/thinning.h"

using namespace pianta;

// Takes the bounding box of every metre's plan point, then picks the one scale that fits both
// spans inside the box less its margins. For example, dx = 2000 m and dy = 500 m give w = 920 and
// h = 540, so the scale is min(0.46, 1.08) = 0.46, the width is 1000 and the height is 310.
proiezione proietta(const tracciato_t& t, int32_t ultimo) {
  // The first metre seeds all four bounds through the m == 0 tests, so starting them at 0 does not
  // pull the box toward the origin.
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
  for (int32_t m = 0; m <= ultimo; ++m) {
    const punto_piano p = punto_piano_a(t, m);
    if (m == 0 || p.x < x_min) x_min = p.x;
    if (m == 0 || p.x > x_max) x_max = p.x;
    if (m == 0 || p.y < y_min) y_min = p.y;
    if (m == 0 || p.y > y_max) y_max = p.y;
  }
  const double dx = x_max - x_min, dy = y_max - y_min;
  const double w = larghezza_massima - 2 * margine, h = altezza_massima - 2 * margine;
  proiezione p;
  // A span of zero gives 1e9, so that axis never limits the scale. A vertical line is therefore
  // scaled by its height alone.
  p.scala = std::min(dx > 0 ? w / dx : 1e9, dy > 0 ? h / dy : 1e9);
  // 1e9 is left only when both spans are zero. Scale 1 then keeps the map at its minimum width and
  // at the height of the margins alone.
  if (p.scala == 1e9) p.scala = 1;  // a single point
  p.x_min = x_min;
  p.y_max = y_max;
  // The width never drops below larghezza_minima. A narrow line is centred in that width through
  // ox instead of being stretched.
  p.larghezza = std::max(larghezza_minima, dx * p.scala + 2 * margine);
  p.altezza = dy * p.scala + 2 * margine;
  // Centres the line across the width. With dx = 0, ox = 560 / 2 = 280.
  p.ox = (p.larghezza - dx * p.scala) / 2;
  p.oy = margine;
  return p;
}

// The thinning tolerance is measured between projected points, so it stays in drawing units at any
// scale.
std::vector<int32_t> metri_tenuti(const tracciato_t& t, int32_t ultimo,
                                  const proiezione& p) {
  return thin_points(0, ultimo, tolleranza,
                     [&](int32_t m) { return p.su_disegno(punto_piano_a(t, m)); });
}

namespace {

// Holds references only. The tracciato, projection and kept metres must outlive it, and tenuti
// must be sorted ascending for the upper_bound searches below.
struct contesto {
  const tracciato_t& t;
  int32_t ultimo;
  const proiezione& p;
  const std::vector<int32_t>& tenuti;

  // Clamps to 0..ultimo, so neighbours asked for past either end fall on the end point itself.
  punto_piano a(int64_t m) const {
    return p.su_disegno(
        punto_piano_a(t, static_cast<int32_t>(std::clamp<int64_t>(m, 0, ultimo))));
  }
  static std::string xy(const punto_piano& q) { return numero(q.x) + " " + numero(q.y); }

  // The drawn line from metre da to metre a: its ends exactly, the points
  // kept between them.
  std::string cammino(int64_t da, int64_t a) const {
    // Clamping a to at least da keeps the range non-empty. With da == a the path is a zero-length
    // M…L… at that point.
    da = std::clamp<int64_t>(da, 0, ultimo);
    a = std::clamp<int64_t>(a, da, ultimo);
    std::string d = "M";
    d += xy(this->a(da));
    // Takes only the kept metres strictly between da and a, so the exact ends written before and
    // after are not doubled.
    auto i = std::upper_bound(tenuti.begin(), tenuti.end(), da);
    for (; i != tenuti.end() && *i < a; ++i) {
      d += 'L';
      d += xy(this->a(*i));
    }
    d += 'L';
    d += xy(this->a(a));
    return d;
  }
  // The drawn line's direction at metre m, as a unit vector.
  punto_piano direzione(int64_t m) const {
    // Central difference over two metres. At metre 0 or ultimo the clamp in a() turns this into a
    // one-sided difference.
    const punto_piano u = a(m - 1), w = a(m + 1);
    const double l = std::hypot(w.x - u.x, w.y - u.y);
    // Coincident neighbours give no direction. {0, -1} points up the drawing, so ticks there lie
    // horizontal.
    return l > 0 ? punto_piano{(w.x - u.x) / l, (w.y - u.y) / l} : punto_piano{0, -1};
  }
};

struct riquadro {
  double x0, y0, x1, y1;
  bool tocca(const riquadro& r) const {
    // Strict comparisons let boxes that only share an edge sit side by side.
    return x0 < r.x1 && r.x0 < x1 && y0 < r.y1 && r.y0 < y1;
  }
};

// Every rule is scoped under #pianta, so the map's classes cannot restyle other SVG on the same
// page.
const char* stile =
    "#pianta{font-family:'DejaVu Sans',Verdana,sans-serif;font-size:11px}"
    "#pianta .fondo{fill:#f7f7f4}"
    "#pianta path{fill:none;stroke-linecap:round;stroke-linejoin:round}"
    "#pianta .linea{stroke:#222;stroke-width:1.6}"
    "#pianta .oltre{stroke:#888;stroke-width:1.2;stroke-dasharray:4 3}"
    "#pianta .monte{stroke:#8d6e63;stroke-width:7;opacity:.55}"
    "#pianta .ral{stroke:#ef6c00;stroke-width:5}"
    "#pianta .vista{stroke:#1e88e5;stroke-width:9;opacity:.35}"
    "#pianta .tacca{stroke:#555;stroke-width:1}"
    "#pianta .km{font-size:9px;fill:#555;text-anchor:middle}"
    "#pianta .sig{fill:#c62828}"
    "#pianta .staz{fill:#fff;stroke:#111;stroke-width:1.5}"
    "#pianta "
    ".nome{font-size:11px;fill:#111;paint-order:stroke;stroke:#f7f7f4;stroke-width:3px}"
    "#pianta .capo{fill:#111}"
    "#pianta .rep{fill:none;stroke:#c62828;stroke-width:2.2}"
    "#pianta .avviso-rep{stroke:#f9a825}#pianta .nota-rep{stroke:#0277bd}"
    "#pianta .leg{font-size:10px;fill:#333}";

// The drawing as it is laid, layer by layer, bottom up.
struct plan_layers {
  svg_writer& w;
  const vista_percorso& v;
  const contesto& c;
  const opzioni_disegno& o;
  int64_t route_end = 0;  // the end of the route on the drawn line

  // A mark with its tooltip; on the report page, the profile's mark of the
  // same kind and metres lends it its own.
  void mark(std::string_view tag, svg_attributes a, const segno& s) const {
    // On the report page the mark carries only its start metre in data-m. The tooltip is left to
    // the page, which lends it the profile's.
    if (o.per_pagina) {
      a.emplace_back("data-m", s.da);
      w.leaf(tag, a);
      return;
    }
    w.open(tag, a);
    w.title(suggerimento(v, s.suggerimento, s.fonte, s.aggiunto, false));
    w.close(tag);
  }

  // The title, the style sheet, the background and the heading.
  void frame(double height) const {
    const double width = c.p.larghezza;
    w.open("svg", {{"xmlns", "http://www.w3.org/2000/svg"},
                   {"id", "pianta"},
                   {"viewBox", "0 0 " + numero(width) + " " + numero(height)},
                   {"width", width},
                   {"height", height}});
    w.title(o.titolo);
    w.open("style", {});
    w.markup(stile);
    w.close("style");
    w.leaf("rect", {{"class", "fondo"},
                    {"x", "0"},
                    {"y", "0"},
                    {"width", width},
                    {"height", height}});
    w.element("text", {{"x", "8"}, {"y", "16"}, {"font-weight", "bold"}}, o.titolo);
  }

  // Mountains and slowdowns, under the line, and the page's view of the
  // profile.
  void stretches() const {
    for (const tratto_costante& m : v.montagne) {
      w.open("path", {{"class", "monte"}, {"d", c.cammino(m.da, m.a)}});
      w.title(suggerimento(v, m.suggerimento, m.fonte, false, o.per_pagina));
      w.close("path");
    }
    for (const segno& s : v.segni) {
      if (s.tipo == tipo_segno::rallentamento)
        mark("path", {{"class", "ral"}, {"d", c.cammino(s.da, s.a)}}, s);
    }
    // Written with an empty path for the page's script to fill. It sits under the line, so the
    // highlight never covers it.
    w.leaf("path", {{"id", "vista"}, {"class", "vista"}, {"d", ""}});
  }

  // The line up to the end of the route, then the run-off beyond it; each
  // path lists the metres of its points for the page's script.
  void line(int64_t from, int64_t to, const char* kind) const {
    // When the route reaches the last point, the run-off would be empty and is not written at all.
    if (to <= from) return;
    // The metres listed must match cammino's points one for one, in the same order: from, the kept
    // metres strictly between, then to. The page and the test pair them by position.
    std::string metres = std::to_string(from);
    for (auto i = std::upper_bound(c.tenuti.begin(), c.tenuti.end(), from);
         i != c.tenuti.end() && *i < to; ++i) {
      metres += ' ';
      metres += std::to_string(*i);
    }
    metres += ' ';
    metres += std::to_string(to);
    w.leaf("path", {{"class", kind}, {"d", c.cammino(from, to)}, {"data-m", metres}});
  }

  // Kilometre ticks along the line, labelled every fifth or so.
  void ticks() const {
    // labels is passo_tondo of the metres that span 90 drawing units. Labels fall on its
    // multiples.
    const int64_t labels = passo_tondo(90 / c.p.scala);
    // Strips trailing zeros to leave the leading digit. For example, 500 gives 5, 2000 gives 2 and
    // 1000 gives 1.
    int64_t m10 = labels;
    while (m10 % 10 == 0) m10 /= 10;
    // A step with leading digit 2 is split into four ticks, any other into five. So 2000 gives
    // ticks every 500 m and 1000 every 200 m. The max keeps the step at least 1 for very small
    // label steps.
    const int64_t step = std::max<int64_t>(1, labels / (m10 == 2 ? 4 : 5));
    // Starts at one step and stops before ultimo, so no tick sits on either end square.
    for (int64_t m = step; m < c.ultimo; m += step) {
      const punto_piano q = c.a(m), u = c.direzione(m);
      // The normal to the line. Ticks run 4 units to each side of it and labels sit 12 units out,
      // plus 3 to centre the text on its baseline.
      const punto_piano n{-u.y, u.x};
      std::string d = "M";
      d += numero(q.x - 4 * n.x);
      d += ' ';
      d += numero(q.y - 4 * n.y);
      d += 'L';
      d += numero(q.x + 4 * n.x);
      d += ' ';
      d += numero(q.y + 4 * n.y);
      w.leaf("path", {{"class", "tacca"}, {"d", std::move(d)}});
      if (m % labels == 0) {
        w.element("text",
                  {{"class", "km"}, {"x", q.x + 12 * n.x}, {"y", q.y + 12 * n.y + 3}},
                  testo_km(m, labels) + " km");
      }
    }
  }

  // Signals and findings, then the ends of the route.
  void signs() const {
    for (const segno& s : v.segni) {
      const punto_piano q = c.a(s.da);
      if (s.tipo == tipo_segno::segnale) {
        mark("circle", {{"class", "sig"}, {"cx", q.x}, {"cy", q.y}, {"r", "1.8"}}, s);
      } else if (s.tipo == tipo_segno::reperto) {
        // Error findings use only the base class. Warnings and notes add a class that recolours
        // the stroke.
        const char* kind = s.livello == severity::error     ? "rep"
                           : s.livello == severity::warning ? "rep avviso-rep"
                                                            : "rep nota-rep";
        w.open("circle", {{"class", kind}, {"cx", q.x}, {"cy", q.y}, {"r", "7"}});
        w.title(suggerimento(v, s.suggerimento, s.fonte, false, o.per_pagina));
        w.close("circle");
      }
    }
    // Marks both ends of the route, not of the polyline. The run-off beyond route_end gets no end
    // square.
    for (int64_t m : {int64_t{0}, route_end}) {
      const punto_piano q = c.a(m);
      w.open("rect", {{"class", "capo"},
                      {"x", q.x - 3},
                      {"y", q.y - 3},
                      {"width", "6"},
                      {"height", "6"}});
      w.title(m == 0 ? "Start of the route"
                     : "End of the route, " + std::to_string(m) + " m");
      w.close("rect");
    }
  }

  // Stations, the more important first, each named in the first place
  // beside it where the name clears the names and stations already placed;
  // with none, the name stays in the tooltip. The names go over every
  // station.
  void stations() const {
    std::vector<const segno*> stations;
    for (const segno& s : v.segni) {
      if (s.tipo == tipo_segno::stazione) stations.push_back(&s);
    }
    // The stable sort keeps the input order among stations of equal priority, so ties are named in
    // route order.
    std::stable_sort(
        stations.begin(), stations.end(),
        [](const segno* a, const segno* b) { return a->priorita > b->priorita; });
    // Every station's 8×8 box is taken before any name is placed. A name therefore cannot cover a
    // station drawn later.
    std::vector<riquadro> taken;
    for (const segno* s : stations) {
      // Stations are placed by their valore metre, not by da.
      const punto_piano q = c.a(s->valore);
      taken.push_back({q.x - 4, q.y - 4, q.x + 4, q.y + 4});
    }
    // Names go into their own buffer and are appended after all circles, so every name paints over
    // every station.
    std::string names_markup;
    svg_writer names(names_markup);
    for (const segno* s : stations) {
      const punto_piano q = c.a(s->valore);
      mark("circle", {{"class", "staz"}, {"cx", q.x}, {"cy", q.y}, {"r", "3.5"}}, *s);
      name(names, *s, q, taken);
    }
    w.markup(names_markup);
  }

  void name(svg_writer& names, const segno& s, const punto_piano& q,
            std::vector<riquadro>& taken) const {
    // h is the font size used as the box height. The box runs from 9 units above the baseline to 2
    // below it.
    const double wide = larghezza_testo(s.etichetta, 11), h = 11;
    struct place {
      double dx, dy;
      const char* anchor;
      double sx;  // where the box starts, from x
    } places[] = {{7, 4, "start", 0},           {-7, 4, "end", -wide},
                  {0, -8, "middle", -wide / 2}, {0, 15, "middle", -wide / 2},
                  {6, -6, "start", 0},          {-6, -6, "end", -wide},
                  {6, 13, "start", 0},          {-6, 13, "end", -wide}};
    // Tries the candidate places in order: right, left, above, below, then the four diagonals. The
    // first one that fits wins.
    for (const place& k : places) {
      const double x = q.x + k.dx, y = q.y + k.dy;
      const riquadro r{x + k.sx, y - h + 2, x + k.sx + wide, y + 2};
      // Keeps the name inside the map: 2 units from each side, below the heading (y ≥ 20) and
      // above the legend row.
      if (r.x0 < 2 || r.x1 > c.p.larghezza - 2 || r.y0 < 20 || r.y1 > c.p.altezza)
        continue;
      if (std::any_of(taken.begin(), taken.end(),
                      [&](const riquadro& o) { return o.tocca(r); })) {
        continue;
      }
      taken.push_back(r);
      names.element("text",
                    {{"class", "nome"}, {"x", x}, {"y", y}, {"text-anchor", k.anchor}},
                    s.etichetta);
      // A station with no free place gets no name on the map.
      return;
    }
  }

  // A scale bar of a round length near 100 units, and the legend.
  void scale_and_legend() const {
    // The bar is passo_tondo of the metres near 100 drawing units. Its drawn length lb is that
    // round length times the scale.
    const int64_t bar = passo_tondo(100 / c.p.scala);
    // The bar sits 12 units above the map's bottom edge, as a bracket with 4-unit ends.
    const double lb = static_cast<double>(bar) * c.p.scala, yb = c.p.altezza - 12;
    w.leaf("path", {{"class", "tacca"},
                    {"d", "M12 " + numero(yb - 4) + "V" + numero(yb) + "H" +
                              numero(12 + lb) + "V" + numero(yb - 4)}});
    w.element("text", {{"class", "leg"}, {"x", 16 + lb}, {"y", yb}},
              (bar >= 1000 ? testo_km(bar, bar) + " km" : std::to_string(bar) + " m") +
                  " (same scale on both axes)");
    // The legend row lies below altezza, in the legenda strip that frame adds to the viewBox
    // height.
    const double yl = c.p.altezza + 12;
    const auto label = [&](double x, const char* text) {
      w.element("text", {{"class", "leg"}, {"x", x}, {"y", yl + 4}}, text);
    };
    w.open("g", {{"class", "legenda"}});
    w.leaf("circle", {{"class", "staz"}, {"cx", "16"}, {"cy", yl}, {"r", "3.5"}});
    label(24, "station");
    w.leaf("circle", {{"class", "sig"}, {"cx", "86"}, {"cy", yl}, {"r", "2"}});
    label(93, "signal");
    w.leaf("path", {{"class", "ral"}, {"d", "M146 " + numero(yl) + "H166"}});
    label(172, "slowdown");
    w.leaf("path", {{"class", "monte"}, {"d", "M236 " + numero(yl) + "H256"}});
    label(262, "mountain (tunnel)");
    w.leaf("circle", {{"class", "rep"}, {"cx", "378"}, {"cy", yl}, {"r", "5"}});
    label(388, "finding");
    w.leaf("path", {{"class", "oltre"}, {"d", "M440 " + numero(yl) + "H460"}});
    label(466, "past the end");
    w.close("g");
  }
};

}  // namespace

disegno_pianta draw_plan(const vista_percorso& v, const tracciato_t& t,
                         const opzioni_disegno& o, std::vector<int32_t>* dati) {
  disegno_pianta d;
  const int32_t ultimo = ultimo_punto_piano(t);
  // With fewer than two points there is nothing to draw, and the returned svg stays empty.
  if (ultimo < 1) return d;
  const proiezione p = proietta(t, ultimo);
  std::vector<int32_t> propri;
  std::vector<int32_t>& tenuti = dati != nullptr ? *dati : propri;
  // A non-empty vector is used as given, with no check against t. An empty one is filled here, so
  // the caller's vector keeps the result for the next call.
  if (tenuti.empty()) tenuti = metri_tenuti(t, ultimo, p);
  d.punti = ultimo + 1;
  d.punti_disegnati = static_cast<int32_t>(tenuti.size());
  const contesto c{t, ultimo, p, tenuti};

  d.svg.reserve(1 << 15);
  svg_writer w(d.svg);
  // The route's length is clamped to the polyline, so a route longer than the plan ends at the
  // last point and leaves an empty run-off.
  const plan_layers layers{w, v, c, o, std::clamp<int64_t>(v.lunghezza, 0, ultimo)};
  // The frame's height adds the legend row under the map.
  layers.frame(p.altezza + legenda);
  layers.stretches();
  // Each call's paint order below is the stacking order in the SVG, so moving a call changes what
  // covers what.
  layers.line(0, layers.route_end, "linea");
  layers.line(layers.route_end, ultimo, "oltre");
  layers.ticks();
  layers.signs();
  layers.stations();
  layers.scale_and_legend();
  w.close("svg");
  return d;
}
