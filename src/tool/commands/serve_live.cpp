// scenario serve: the report page served to a browser on this machine and
// kept up to date. The documents are watched; each time one is saved they
// are built again in memory, as report builds them, and the open pages are
// sent the new page, which they take in place. Nothing is written, and
// nothing is served but the page and its updates. It runs until Ctrl-C or
// a termination request, and then ends with status 0.
#include <string>

#include "tool/cli/document_options.h"
#include "tool/cli/exit_codes.h"
#include "tool/cli/messages.h"
#include "tool/commands/serve_command.h"
#include "tool/platform/watch.h"
#include "tool/serve/live_server.h"
#include "tool/serve/live_session.h"
#include "tool/session/in_memory_build.h"

namespace {

// Editors save in more than one step (write, rename, set the time): the
// documents are read once they have been quiet this long, or at the latest
// after the longest wait. Once a save has ended (the document closed after
// writing or renamed into place) only a short quiet is kept, for the other
// document saved with it: the page follows a save within a few
// milliseconds of its build.
constexpr int quiet_ms = 60;
constexpr int quiet_after_save_ms = 5;
constexpr int longest_wait_ms = 1000;

}  // namespace

int run_serve(const opzioni_serve& o) {
  live_session sessione;
  std::string errore = sessione.prepare(o.lettura);
  if (!errore.empty()) return fail(errore);
  uint64_t versione = 1;
  if (sessione.refresh(versione) == live_session::outcome::unreadable)
    return fail(sessione.problem());

  document_watch watch;
  errore = watch.start({o.lettura.sorgente_linea, o.lettura.sorgente_treno});
  if (!errore.empty()) return fail(errore);
  live_server server;
  server.publish(sessione.page_version(), sessione.take_page(), "");
  errore = server.start(o.porta);
  if (!errore.empty()) return fail(errore);
  int stato = show_findings(sessione.reading(), sessione.build());
  if (stato != exit_status::ok) return stato;
  stato = print_output("serving " + server.url() + "\n", 0);
  if (stato != exit_status::ok) return stato;
  say("following the documents as they are saved (Ctrl-C stops)");

  for (;;) {
    document_watch::event e = watch.wait(-1);
    for (int atteso = 0;
         e == document_watch::event::changed && atteso < longest_wait_ms;) {
      const int quiet = watch.saved() ? quiet_after_save_ms : quiet_ms;
      e = watch.wait(quiet);
      atteso += quiet;
    }
    if (e == document_watch::event::stop) break;
    const std::string problema_prima = sessione.problem();
    const live_session::outcome result =
        sessione.refresh(++versione, &watch.stop_requested());
    if (watch.stop_requested()) break;
    switch (result) {
      case live_session::outcome::same:
        break;
      case live_session::outcome::rebuilt:
        server.publish(sessione.page_version(), sessione.take_page(), "");
        say("the documents changed: built again");
        show_findings(sessione.reading(), sessione.build());
        break;
      case live_session::outcome::readable:
        server.publish(sessione.page_version(), "", "");
        say("the documents can be read again");
        break;
      case live_session::outcome::unreadable:
        if (sessione.problem() != problema_prima) {
          server.publish(sessione.page_version(), "", sessione.problem());
          say(sessione.problem() + "; the page keeps the last build");
        }
        break;
    }
  }
  server.stop();
  say("stopped");
  return exit_status::ok;
}
