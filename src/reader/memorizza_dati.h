// The scenario reader: reads the line source and then the train source into
// the scenario state. Problems are recorded in codice_errore /
// posizione_errore and reported as findings, never thrown.
#pragma once

#include "reader/source_documents.h"

struct scenario_state;

void memorizza_dati(scenario_state& st, const sorgenti_lettura& sorgenti);
