// The profile's fixed parts: its lanes of marks, its style sheet and the
// symbols of its marks, text the drawing writes as it is.
#pragma once

#include "tool/report/route_view.h"

namespace profilo {

// The lanes of marks: which kind, its name, its top and height.
struct corsia {
  // The kind whose marks the lane holds; `corsia_di` also sends `fermata` to the stations lane and
  // `avviso` to the slowdowns lane.
  tipo_segno tipo;
  const char* nome;
  // Tops and heights are in SVG units from the drawing's top, and each lane starts where the one
  // above ends (22+38=60, 60+16=76, up to 152+20=172), just above `quota_alto`.
  double alto;
  double altezza;
};
// `corsia_di` picks lanes by index 0, 2 and 6, so stations must stay first, slowdowns third and
// findings seventh.
constexpr corsia corsie[] = {
    {tipo_segno::stazione, "Stations", 22, 38},
    {tipo_segno::segnale, "Signals", 60, 16},
    {tipo_segno::rallentamento, "Slowdowns", 76, 16},
    {tipo_segno::abbattimento, "Code points", 92, 16},
    {tipo_segno::indicatori, "Speed boards", 108, 16},
    {tipo_segno::cartello, "Indicator signs", 124, 28},
    {tipo_segno::reperto, "Findings", 152, 20},
};

// Kinds that share a lane are switched first; the rest are looked up by their own kind.
inline const corsia& corsia_di(tipo_segno t) {
  switch (t) {
    case tipo_segno::fermata:
      return corsie[0];
    case tipo_segno::avviso:
      return corsie[2];
    default:
      break;
  }
  for (const corsia& c : corsie) {
    if (c.tipo == t) return c;
  }
  // A kind with no lane of its own, such as `cippo` or `passaggio`, is drawn in the findings lane.
  return corsie[6];
}

// The style sheet, every rule under #profilo.
inline constexpr const char* profile_style =
    "#profilo{font-family:'DejaVu Sans',Verdana,sans-serif;font-size:11px}"
    "#profilo .h{display:none}"
    "#profilo .corsia{fill:#444}"
    "#profilo .fondo{fill:#f7f7f4}"
    "#profilo .riga{stroke:#e2e2dc}"
    "#profilo .griglia{stroke:#e6e6e0}"
    "#profilo .tacca,#profilo .km{text-anchor:middle;font-size:10px;fill:#333}"
    "#profilo .km{font-size:9px;fill:#5d4037}"
    "#profilo .scala{text-anchor:end;font-size:9px;fill:#666}"
    "#profilo .dati path,#profilo .dati line{vector-effect:non-scaling-stroke}"
    "#profilo .monte{fill:#d7ccc8;opacity:.7}"
    "#profilo .terreno{fill:#e8f0e0}"
    "#profilo .quota{fill:none;stroke:#33691e;stroke-width:1.5}"
    "#profilo .sale{fill:#f4c7b8}#profilo .scende{fill:#c8e0f4}#profilo .piano{fill:#eee}"
    "#profilo .vp{text-anchor:middle;font-size:9px;fill:#333}"
    "#profilo .vv{text-anchor:middle;font-size:9px;fill:#0d47a1}"
    "#profilo .linea{fill:none;stroke:#1565c0;stroke-width:1.5}"
    "#profilo .ral{fill:none;stroke:#ef6c00;stroke-width:2.5}"
    "#profilo .ader{fill:none;stroke:#6a1b9a;stroke-width:1.2}"
    "#profilo .fine{stroke:#333;stroke-dasharray:4 3}"
    "#profilo .staz{fill:#9e9e9e}#profilo "
    ".nome{text-anchor:middle;font-size:10px;fill:#111}"
    "#profilo .barra-ral{fill:#ef6c00}"
    "#profilo .testo-car{text-anchor:middle;font-size:8px;fill:#00695c}"
    "#profilo .rep-line{stroke:#c62828;stroke-width:1;stroke-dasharray:3 2}"
    "#profilo .avviso-rep{fill:#f9a825}#profilo .nota-rep{fill:#0277bd}"
    "#profilo .zero{fill:#fff;stroke:#6a1b9a}";

// Symbols of the marks, each centred on (0, 0).
inline constexpr const char* profile_symbols =
    "<defs>"
    "<g id=\"p-fer\"><path d=\"M0-5V5M0-5h5l-1.5 2 1.5 2H0\" stroke=\"#000\" "
    "fill=\"#000\"/></g>"
    "<g id=\"p-sig\"><path d=\"M0 6V-1\" stroke=\"#333\"/><circle cy=\"-3\" r=\"3\" "
    "fill=\"#c62828\" stroke=\"#333\" stroke-width=\".6\"/></g>"
    "<g id=\"p-avv\"><path d=\"M0-5 5 4H-5Z\" fill=\"#fff\" stroke=\"#ef6c00\" "
    "stroke-width=\"1.5\"/></g>"
    "<g id=\"p-ab\"><path d=\"M0-4 4 0 0 4-4 0Z\" fill=\"#6a1b9a\"/></g>"
    "<g id=\"p-ind\"><rect x=\"-3.5\" y=\"-4.5\" width=\"7\" height=\"9\" fill=\"#fff\" "
    "stroke=\"#1565c0\" stroke-width=\"1.4\"/></g>"
    "<g id=\"p-car\"><rect x=\"-4\" y=\"-3\" width=\"8\" height=\"6\" "
    "fill=\"#00897b\"/></g>"
    "<g id=\"p-rep\"><circle r=\"6\" fill=\"#c62828\"/><path d=\"M0-3.5V1M0 2.5V3.5\" "
    "stroke=\"#fff\" stroke-width=\"1.6\"/></g>"
    "<g id=\"p-km\"><path d=\"M0-4V3\" stroke=\"#5d4037\"/></g>"
    "<g id=\"p-pas\"><path d=\"M0-5 5 0 0 5-5 0Z\" fill=\"#fff\" stroke=\"#5d4037\" "
    "stroke-width=\"1.4\"/></g>"
    "</defs>";

}  // namespace profilo
