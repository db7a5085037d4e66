#pragma once
// Which faces draw a layout's font: one table (fonts.inc) that every backend reads, so that
// the desktop and the browser draw the same face.
#include <string>
#include <string_view>
#include <vector>

namespace rt::inline library {

// The faces to draw `face` with, best first: its substitutes where the table names the face
// (in any case), else the face itself and then the faces any other face falls back to.
std::vector<std::string> drawnFaces(std::string_view face);

} // namespace rt::inline library
