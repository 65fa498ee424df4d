// The decoder set-up shared by the two JPEG operations (our error manager, our data source) and
// the row copy. The error exit jumps back to JpegDecoder::Run, so no frame between the two holds
// anything with a destructor.
#include "assets/jpeg_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "assets/jpeg_source.h"
#include "assets/resource_file.h"
#include "assets/texture_pixels.h"
#include "platform/crt/message_text.h"
#include "platform/win/desktop.h"

namespace {

struct JpegErrors {
  jpeg_error_mgr manager;  // first: the library sees a jpeg_error_mgr*
  std::jmp_buf exit;
  HWND owner;
  const std::string* file;     // the name the operation was given
  char last[JMSG_LENGTH_MAX];  // the last message shown
  bool quiet = false;          // messages are noted, not shown
  bool heard = false;          // the library gave a message
};

void OutputMessage(j_common_ptr info) {
  JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->last);
  errors->heard = true;
  if (!errors->quiet) ShowJpegMessage(errors->owner, *errors->file, errors->last);
}

[[noreturn]] void ErrorExit(j_common_ptr info) {
  (*info->err->output_message)(info);
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->exit, 1);
}

// One decompressor reading an open file, destroyed with this object.
class JpegDecoder {
 public:
  JpegDecoder(ResourceFile& file, const std::string& name, HWND owner, bool quiet = false) : file_(file) {
    std::memset(&info_, 0, sizeof info_);
    info_.err = jpeg_std_error(&errors_.manager);
    errors_.manager.output_message = OutputMessage;
    errors_.manager.error_exit = ErrorExit;
    errors_.owner = owner;
    errors_.file = &name;
    errors_.last[0] = '\0';
    errors_.quiet = quiet;
  }
  ~JpegDecoder() { jpeg_destroy_decompress(&info_); }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Creates the decompressor on the file, reads the header and runs steps on it; false when the
  // library's error exit ended them (LastMessage says why). steps must hold nothing with a
  // destructor.
  template <class Steps>
  bool Run(Steps steps) {
    if (setjmp(errors_.exit) != 0) return false;
    jpeg_create_decompress(&info_);
    UseResourceFileSource(&info_, file_);
    jpeg_read_header(&info_, TRUE);
    steps(&info_);
    return true;
  }
  const char* LastMessage() const { return errors_.last; }
  bool Heard() const { return errors_.heard; }

 private:
  ResourceFile& file_;
  jpeg_decompress_struct info_;
  JpegErrors errors_;
};

void OpenJpegFile(ResourceFile& file, const std::string& name) {
  if (!file.Open(name) && !file.Open("gfx\\" + name)) ThrowMessageText("Error opening file : [%s]", name.c_str());
}

// Copies the row just read (output_scanline rows done) into the destination as R, G, B.
void CopyRow(j_decompress_ptr info, const JSAMPLE* row, std::span<uint8_t> destination) {
  size_t rowBytes = static_cast<size_t>(info->output_width) * 3;
  size_t offset = static_cast<size_t>(info->output_scanline - 1) * rowBytes;
  if (offset + rowBytes > destination.size()) return;
  uint8_t* out = destination.data() + offset;
  if (info->output_components == 3) {
    std::memcpy(out, row, rowBytes);
  } else if (info->output_components == 1) {
    for (JDIMENSION x = 0; x < info->output_width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
  }
}

// Decompresses the picture whose header was read into destination (see ReadJpegRGB).
void Decode(j_decompress_ptr info, std::span<uint8_t> destination) {
  jpeg_start_decompress(info);
  JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                              info->output_width * static_cast<JDIMENSION>(info->output_components), 1);
  while (info->output_scanline < info->output_height) {
    if (jpeg_read_scanlines(info, row, 1) == 0) break;
    CopyRow(info, row[0], destination);
  }
  jpeg_finish_decompress(info);
}

}  // namespace

void ShowJpegMessage(HWND owner, const std::string& file, const char* text) {
  std::fputs(FileLine(file).c_str(), stderr);
  if (owner != nullptr)
    owner->Owner().MessageBox(owner, text, "JPEG Error", MB_OK);
  else
    std::fprintf(stderr, "JPEG Error: %s\n", text);
}

JpegSize ReadJpegSize(const std::string& name, HWND owner) {
  ResourceFile file;
  OpenJpegFile(file, name);
  JpegSize size;
  std::string failure;
  {
    JpegDecoder decoder(file, name, owner);
    if (!decoder.Run([&size](j_decompress_ptr info) { size = {info->image_width, info->image_height}; }))
      failure = decoder.LastMessage();
  }
  file.Close();
  // Its message has been shown: the picture cannot be read at all.
  if (!failure.empty()) throw MessageText(failure, name, true);
  return size;
}

void ReadJpegRGB(const std::string& name, std::span<uint8_t> destination, HWND owner) {
  ResourceFile file;
  OpenJpegFile(file, name);
  {
    JpegDecoder decoder(file, name, owner);
    decoder.Run([destination](j_decompress_ptr info) { Decode(info, destination); });
  }
  file.Close();
}

bool ReadJpegQuietly(const std::string& name, std::vector<uint8_t>& rgb, JpegSize& size) {
  // (Each step on a file of its own, as the shown reading opens it.)
  auto quietly = [&name](auto steps) {
    ResourceFile file;
    if (!file.Open(name) && !file.Open("gfx\\" + name)) return false;
    bool done = false;
    {
      JpegDecoder decoder(file, name, nullptr, true);
      done = decoder.Run(steps) && !decoder.Heard();
    }
    file.Close();
    return done;
  };
  auto measure = [&size](j_decompress_ptr info) { size = {info->image_width, info->image_height}; };
  if (!quietly(measure) || size.width > kMaxPictureSide || size.height > kMaxPictureSide) return false;
  rgb.assign(size_t{size.width} * size.height * 3, 0);
  std::span<uint8_t> destination = rgb;
  return quietly([destination](j_decompress_ptr info) { Decode(info, destination); });
}
