// The show's parts table: 12 rows, ids 1 to 12 in order, each naming the functions of one part.
// The application hands it to the director it starts.
#pragma once
#include <array>

#include "show/show_director.h"

extern const std::array<PartEntry, 12> kPartsTable;
