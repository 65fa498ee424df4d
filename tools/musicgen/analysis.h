// A look at the rendered piece without ears: level and balance of every section of the show and
// how much each flash's accent stands out. Printed by musicgen --report.
#pragma once
#include <string>
#include <vector>

namespace musicgen {

// A table, one line per section and one per accent (times in seconds of show time).
std::string ReportOnPiece(const std::vector<float>& stereo, const std::vector<double>& bounds,
                          const std::vector<double>& accents);

// The flashes the accents are laid on (peak times, seconds).
const std::vector<double>& AccentTimes();

}  // namespace musicgen
