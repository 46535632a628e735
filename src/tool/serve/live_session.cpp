#include "tool/serve/live_session.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include "tool/platform/folder.h"
#include "tool/report/report_pages.h"
#include "tool/session/in_memory_build.h"

namespace {

namespace fs = std::filesystem;

// How long a document that is a pipe may keep silent before the reading
// gives up on it.
constexpr int pipe_silence_ms = 2000;

// The file `path` leads to; empty when it leads nowhere.
fs::path target_of(const std::string& path) {
  std::error_code e;
  fs::path t = fs::canonical(percorso_fs(path), e);
  return e ? fs::path() : t;
}

// Why the document at `path` is not shown: it has become a link to a file
// outside its folder (not the one it led to when serving began, `first`),
// which could be any file of the author's, given to any page that asks.
std::string outside_link(const std::string& path, const fs::path& first) {
  std::error_code e;
  const fs::path p = percorso_fs(path);
  if (!fs::is_symlink(fs::symlink_status(p, e))) return "";
  const fs::path target = target_of(path);
  if (target.empty() || target == first) return "";  // the read will say what is wrong
  const fs::path folder =
      fs::canonical(p.parent_path().empty() ? fs::path(".") : p.parent_path(), e);
  if (e) return "";
  if (std::mismatch(folder.begin(), folder.end(), target.begin(), target.end()).first ==
      folder.end())
    return "";
  return "'" + path +
         "' has become a link to a file outside its folder; it is not shown on the page";
}

}  // namespace

live_session::live_session() : plan_memo_(std::make_unique<plan_memo>()) {}
live_session::~live_session() = default;

std::string live_session::prepare(const opzioni_build& lettura) {
  lettura_ = lettura;
  lettura_.senza_tracciato = false;  // the plan map needs the polyline
  // The identifiers and -W are checked once, before anything is read.
  costruzione_in_memoria c;
  first_line_ = target_of(lettura_.sorgente_linea);
  first_train_ = target_of(lettura_.sorgente_treno);
  return prepara_costruzione(lettura_, c);
}

live_session::outcome live_session::refresh(uint64_t versione,
                                            const std::atomic<bool>* stop) {
  // One build is a large record that points into itself: made in place.
  auto c = std::make_unique<costruzione_in_memoria>();
  prepara_costruzione(lettura_, *c);
  // Looked at before the reading and after it, so that a link made while
  // reading is seen too.
  const auto links = [&] {
    const std::string why = outside_link(lettura_.sorgente_linea, first_line_);
    return why.empty() ? outside_link(lettura_.sorgente_treno, first_train_) : why;
  };
  std::string errore = links();
  if (errore.empty()) {
    read_limits bounds;
    bounds.pipe_silence_ms = pipe_silence_ms;
    bounds.stop = stop;
    errore = leggi_documenti(lettura_, *c, bounds);
  }
  if (errore.empty()) errore = links();
  if (!errore.empty()) {
    problema_ = errore;
    return outcome::unreadable;
  }
  const bool era_illeggibile = !problema_.empty();
  problema_.clear();
  if (costruzione_ && c->testo_linea == costruzione_->testo_linea &&
      c->testo_treno == costruzione_->testo_treno)
    return era_illeggibile ? outcome::readable : outcome::same;
  costruisci_testi(lettura_, *c);
  pagina_ = crea_pagine_report(*c, lettura_, false, versione, plan_memo_.get()).pagina;
  versione_pagina_ = versione;
  costruzione_ = std::move(c);
  return outcome::rebuilt;
}
