// File URIs as the protocol names documents, and the paths they name.
#pragma once

#include <string>
#include <string_view>

// The path a file URI names ("file:///a/C%C3%A0.txt" -> "/a/Cà.txt"); ""
// for another scheme.
std::string path_of_uri(std::string_view uri);
// The file URI of a path.
std::string uri_of_path(std::string_view path);
