// Exit statuses of the author's tool.
#pragma once

namespace exit_status {
constexpr int ok = 0;       // no error in the documents
constexpr int errors = 1;   // the documents hold errors
constexpr int failure = 2;  // a usage error, or a file or system failure
}  // namespace exit_status
