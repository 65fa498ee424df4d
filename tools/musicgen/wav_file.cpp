// RIFF / WAVE with one "fmt " and one "data" chunk, little-endian as the format requires.
#include "tools/musicgen/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace musicgen {
namespace {

// Only the low 16 bits of v survive the casts, low byte first: 0x12345 appends 45 23.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Copies four characters and no terminator, so a tag needs at least four; hence the space in "fmt
// ".
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& stereo, int rate, std::string& error) {
  // Two bytes per sample, both channels counted: 100 frames are 200 floats and 400 bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(stereo.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, 2);  // channels
  Put32(bytes, static_cast<uint32_t>(rate));
  Put32(bytes, static_cast<uint32_t>(rate) * 4);  // bytes per second
  Put16(bytes, 4);                                // bytes per frame
  Put16(bytes, 16);                               // bits per sample
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  for (float s : stereo) {
    // Clamping first keeps the product within ±32767, so the int16_t cast can't wrap; 0.5 becomes
    // 16384.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(bytes, static_cast<uint32_t>(static_cast<int16_t>(v)) & 0xFFFF);
  }
  std::string temp = path + ".part";
  {
    // The inner scope closes the stream, flushing its buffer, before the rename.
    std::ofstream out(temp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to a failed stream leaves it failed.
    if (!out) {
      error = "can't write " + temp;
      return false;
    }
  }
  std::error_code ec;
  // With ec passed, a failed rename is reported through it instead of thrown.
  std::filesystem::rename(temp, path, ec);
  if (ec) error = "can't rename " + temp + " to " + path + ": " + ec.message();
  return !ec;
}

}  // namespace musicgen
