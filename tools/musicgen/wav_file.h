// 16-bit PCM WAV output of the synthesizer.
#pragma once
#include <string>
#include <vector>

namespace musicgen {

// Writes interleaved stereo samples (-1..1, clamped) at `rate` Hz as a 16-bit WAV file, through a
// temporary name so a failed run leaves no half file. Returns false with `error` set on failure.
bool WriteWav(const std::string& path, const std::vector<float>& stereo, int rate, std::string& error);

}  // namespace musicgen
