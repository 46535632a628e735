// What `scenario report` writes, made in memory from a build: the page and,
// when asked for, the two drawings as SVG documents of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "format/records.h"
#include "format/tracciato.h"
#include "tool/session/in_memory_build.h"
#include "tool/session/options.h"

struct pagine_report {
  std::string pagina;   // the HTML page
  std::string pianta;   // the plan as an SVG document; "" when not asked for
                        // or nothing to draw
  std::string profilo;  // the profile likewise; "" also without a track
};

// What a live page keeps from one build for the next: the plan's points and
// the metres its drawing keeps, which depend on the polyline alone (thinning
// it was the larger part of a page's time). A save that leaves the line's
// polyline as it was, as most do, finds them ready.
struct plan_memo {
  bool ready = false;
  tracciato_a_tratti tracciato;  // the polyline they were made from
  tracciato_t punti;
  std::vector<int32_t> tenuti;
};

// `c` built from the documents `lettura` names; `svg` asks for the drawings
// as files of their own as well; `dal_vivo`, other than 0, makes the live
// page of that version (contenuto_report::dal_vivo); `memo`, when given,
// keeps the plan's points and metres drawn for the next page.
pagine_report crea_pagine_report(const costruzione_in_memoria& c,
                                 const opzioni_build& lettura, bool svg,
                                 uint64_t dal_vivo = 0, plan_memo* memo = nullptr);
