// One cause, one error: findings that one earlier value caused, folded into
// one finding at that value.
#pragma once

#include <cstdint>
#include <vector>

#include "scenario/findings.h"

// Where two or more rows lie beyond the track, the route length is the
// likelier mistake: their beyond-the-track errors become one error at the
// route length's value `lunghezza` (of `metri` metres), counting them and
// noting the first; the notes that the reading stopped at one of them go
// with them. Nothing changes where `lunghezza` is no place.
void piega_oltre_il_percorso(std::vector<reperto>& reperti, const luogo& lunghezza,
                             int32_t metri);
