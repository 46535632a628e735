// scenario serve: its options (serve_command.cpp) and what it runs, which
// lies in serve_live.cpp, linked into scenario_serve, the tool with the live
// page's server, or in serve_handoff.cpp, with which `scenario` hands the
// command over to that program.
#pragma once

#include "tool/session/options.h"

struct opzioni_serve {
  opzioni_build lettura;  // the documents and identifiers, read as report reads them
  int porta = 0;          // --port: 0 for a free one
};

// The report page served on this machine and kept up to date as the
// documents change, until the user stops it.
int run_serve(const opzioni_serve& o);
