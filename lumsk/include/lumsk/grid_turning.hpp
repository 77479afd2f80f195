#pragma once
// Grid turning: a profile grid along the northing is turned by 90 degrees so
// that its axes become elevation and northing, the top row first.
#include <string_view>

namespace lumsk {

// GEOFLIP reads the grid file INGRD and writes OUTGRD with the input's columns
// as rows and its rows as columns: column p of the turned grid holds input
// row NY - p + 1, row r holds input column r; stored last row first.
// Returns true when the turned grid was written. A missing or unreadable
// input (shorter than its header says), or an output that is the input file
// itself (any spelling, links included), writes nothing and returns false. The
// turned grid takes the name OUTGRD only when complete (GridFileOutput): one
// that cannot be written whole, or an OUTGRD that names a folder, a FIFO or a
// device, leaves whatever had the name as it was and returns false.
bool GEOFLIP(std::string_view INGRD, std::string_view OUTGRD);

}  // namespace lumsk
