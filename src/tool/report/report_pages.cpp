/*
 * Turns an in-memory build into the report's outputs: the findings are rendered once, a route view
 * is made from them, and the plan's points come from `plan_memo`, recomputed only when the
 * polyline changed. The plan and the profile are drawn for the page with the page option set, and,
 * when `svg` asks, drawn again without it and wrapped as XML documents. The profile is drawn only
 * when the view has a route.
 */
#include "tool/report/report_pages.h"

#include <algorithm>

#include "tool/report/html_report.h"
#include "tool/report/plan_drawing.h"
#include "tool/report/profile_drawing.h"
#include "tool/report/route_view.h"

namespace {

// Only `ultimo`, `posati` and each stretch's end and curvature are compared; two polylines equal
// in these reuse the same points.
bool same_polyline(const tracciato_a_tratti& a, const tracciato_a_tratti& b) {
  return a.ultimo == b.ultimo && a.posati == b.posati &&
         std::equal(a.tratti.begin(), a.tratti.end(), b.tratti.begin(), b.tratti.end(),
                    [](const tratto_tracciato& x, const tratto_tracciato& y) {
                      return x.fine == y.fine && x.curvatura == y.curvatura;
                    });
}

// A drawing as a file of its own; "" stays "" (nothing to draw).
std::string documento_svg(const std::string& svg) {
  if (svg.empty()) return "";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + svg + "\n";
}

}  // namespace

pagine_report crea_pagine_report(const costruzione_in_memoria& c,
                                 const opzioni_build& lettura, bool svg,
                                 uint64_t dal_vivo, plan_memo* memo) {
  const documenti_mostrati documenti = c.documenti(lettura);
  source_index sorgenti(documenti);
  const std::vector<rendered_diagnostic> diagnostiche =
      diagnostic_renderer(sorgenti, c.st, c.regole).render(c.reperti);
  const vista_percorso vista = crea_vista(c.st, diagnostiche, sorgenti);
  const std::string titolo = c.id.linea + " / " + c.id.treno;
  // The build keeps the polyline as its stretches; the drawing takes its points.
  plan_memo own;
  // Without a caller's memo, `own` starts not ready, so the points are recomputed on every call.
  plan_memo& m = memo != nullptr ? *memo : own;
  if (!m.ready || !same_polyline(m.tracciato, c.st.tracciato)) {
    m.tracciato = c.st.tracciato;
    m.punti = punti_del_tracciato(c.st.tracciato);
    // `tenuti` belongs to the old polyline; `draw_plan` fills it again through the pointer.
    m.tenuti.clear();
    m.ready = true;
  }
  const tracciato_t& punti = m.punti;
  const disegno_pianta pianta =
      draw_plan(vista, punti, {"Plan: " + titolo, true}, &m.tenuti);
  contenuto_report r;
  r.linea = c.id.linea;
  r.treno = c.id.treno;
  // `r` holds pointers to these locals, so `report_page` must run before the function returns.
  r.documenti = &documenti;
  r.diagnostiche = &diagnostiche;
  r.st = &c.st;
  r.vista = &vista;
  r.pianta = &pianta;
  if (vista.ha_percorso) r.profilo = draw_profile(vista, {"Profile: " + titolo, true});
  r.esito_fermo = perche_fermata(c);
  r.dal_vivo = dal_vivo;

  pagine_report out;
  out.pagina = report_page(r);
  if (svg) {
    // Complete by themselves: every tooltip names its file and carries its own.
    out.pianta =
        documento_svg(draw_plan(vista, punti, {"Plan: " + titolo, false}, &m.tenuti).svg);
    if (vista.ha_percorso)
      out.profilo = documento_svg(draw_profile(vista, {"Profile: " + titolo, false}));
  }
  return out;
}
