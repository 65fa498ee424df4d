// JPEG through libjpeg in memory, PNG through platform/png. The JPEG settings are fixed (integer
// DCT, no chroma subsampling, optimised Huffman tables) so the same canvas always gives the same bytes.
#include "tools/artgen/paint/image_io.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <stdexcept>
#include <string>

#include "platform/png/png_file.h"

namespace paint {

// Converts float canvases to JPEG or PNG bytes and JPEG bytes back to a canvas, all in memory.
// Both encoders go through ToBytes, which clamps each channel and rounds it to 8 bits in row
// order, so 0.5 becomes 128. DecodeJpeg divides by 255 again, and no gamma curve is applied in
// either direction. A libjpeg error while decoding leaves the library by longjmp and becomes an
// exception here.
static std::vector<uint8_t> ToBytes(const Canvas& c) {
  std::vector<uint8_t> rgb(size_t(c.width) * c.height * 3);
  size_t i = 0;
  for (const Rgb& p : c.data)
    for (float v : {p.r, p.g, p.b}) rgb[i++] = uint8_t(std::lround(Clamp01(v) * 255.0f));
  return rgb;
}

std::vector<uint8_t> EncodeJpeg(const Canvas& c, int quality) {
  std::vector<uint8_t> rgb = ToBytes(c);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates and grows the memory itself; the caller must release it
  // with free.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(c.width);
  cinfo.image_height = JDIMENSION(c.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space set beforehand, and overwrites the settings below, so those must follow
  // it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = TRUE;
  // The defaults halve the colour resolution in both directions; factors of 1 keep every component
  // at full size.
  for (int i = 0; i < 3; ++i) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * c.width * 3];
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The buffer pointer and size are final only after jpeg_finish_compress, and the copy must
  // precede the free.
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  free(buffer);
  return out;
}

namespace {
// mgr must stay the first member: OnJpegError casts libjpeg's pointer to it back to the whole
// struct.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};
void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  // libjpeg requires that error_exit never return. The message is already formatted, because the
  // landing point destroys cinfo.
  longjmp(err->jump, 1);
}
}  // namespace

Canvas DecodeJpeg(const std::vector<uint8_t>& bytes) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnJpegError;
  Canvas out;
  std::vector<uint8_t> row;
  // Zero on the direct call; OnJpegError comes back here with 1.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    throw std::runtime_error(std::string("bad JPEG: ") + err.message);
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  // The row buffer and the loop below count on three bytes per pixel.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out = Canvas(int(cinfo.output_width), int(cinfo.output_height));
  row.resize(size_t(cinfo.output_width) * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Taken before the read, which advances output_scanline.
    int y = int(cinfo.output_scanline);
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
    for (int x = 0; x < out.width; ++x)
      out.at(x, y) = Rgb(row[x * 3] / 255.0f, row[x * 3 + 1] / 255.0f, row[x * 3 + 2] / 255.0f);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

std::vector<uint8_t> EncodePng(const Canvas& c, const Mask* alpha) {
  std::vector<uint8_t> pixels = ToBytes(c);
  if (alpha) {
    std::vector<uint8_t> rgba(pixels.size() / 3 * 4);
    for (size_t i = 0, n = pixels.size() / 3; i < n; ++i) {
      for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = pixels[i * 3 + k];
      // Shares the index i with the colours, so alpha must have the canvas's dimensions.
      rgba[i * 4 + 3] = uint8_t(std::lround(Clamp01(alpha->data[i]) * 255.0f));
    }
    pixels.swap(rgba);
  }
  std::vector<uint8_t> out = ::EncodePng(pixels.data(), c.width, c.height, alpha ? 4 : 3);
  if (out.empty()) throw std::runtime_error("PNG encoding failed");
  return out;
}

}  // namespace paint
