// Turns the score into 44.1 kHz stereo. The piece is cut at fixed times into spans that are
// rendered on as many threads as are given; each span starts its voices and effects early
// enough that the joins cannot be heard, and the cut does not depend on the thread count, so
// the samples are the same on every machine.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/musicgen/score.h"

namespace musicgen {

// Interleaved left / right samples in -1..1, kPieceLength seconds long.
std::vector<float> RenderPiece(const Score& score, unsigned threads);

// Samples [first, end) of the piece (interleaved stereo, (end - first) * 2 values).
std::vector<float> RenderSpan(const Score& score, int64_t first, int64_t end);

}  // namespace musicgen
