// Building a pair of documents as `check` builds them, for the editor: the
// findings rendered once, as typed diagnostics in the client's units, and
// where each row landed. It reads the documents through a reader only, so
// that it can run on a worker over a snapshot of the editor's texts.
#pragma once

#include <string>

#include "tool/editor/built_pair.h"

// The pair of `line` and `train` (train "" for a line source alone: built
// with an empty train source whose findings are not shown).
built_pair build_pair(const document_reader& documents, const std::string& line,
                      const std::string& train, position_encoding e);

// A train source with no line source beside it: a note that says so.
built_pair train_source_alone(const std::string& path, const std::string& uri);
