// Test helper: a JPEG of the art folder decoded to 8-bit RGB with libjpeg, for checks on the
// generated pictures. An unreadable or missing file gives an empty picture (width 0).
#pragma once
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace art_test {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top first, R G B
  const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

inline std::vector<uint8_t> ReadArtFile(const std::string& name) {
  std::ifstream in(std::string(QUILLON_BINARY_DIR) + "/art/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace detail {
struct ErrorJump {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};
inline void OnError(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1); }
inline void Silent(j_common_ptr) {}
}  // namespace detail

inline Pixels DecodeArtJpeg(const std::string& name) {
  std::vector<uint8_t> bytes = ReadArtFile(name);
  Pixels out;
  if (bytes.empty()) return out;
  jpeg_decompress_struct cinfo;
  detail::ErrorJump err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = detail::OnError;
  err.mgr.output_message = detail::Silent;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return Pixels{};
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.width = int(cinfo.output_width);
  out.height = int(cinfo.output_height);
  out.rgb.resize(size_t(out.width) * out.height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &out.rgb[size_t(cinfo.output_scanline) * out.width * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

}  // namespace art_test
