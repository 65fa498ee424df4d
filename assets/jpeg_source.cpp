// A libjpeg source manager over ResourceFile: fill, skip, the library's restart resync.
#include "assets/jpeg_source.h"

#include <jerror.h>

#include "assets/resource_file.h"

namespace {

// Feeds libjpeg compressed bytes from an open ResourceFile through callbacks that share one
// ResourceSource, found by casting the decompressor's src pointer. UseResourceFileSource allocates
// that state and installs the callbacks, and the library then asks for a refill when its buffer
// runs dry. Skipping goes through the same refill, so the file is only read forwards.
struct ResourceSource {
  jpeg_source_mgr manager;  // first: the library sees a jpeg_source_mgr*
  ResourceFile* file;
  JOCTET* buffer;       // kJpegSourceBufferBytes, from the permanent pool
  boolean startOfFile;  // nothing read yet
};

ResourceSource* SourceOf(j_decompress_ptr decompressor) { return reinterpret_cast<ResourceSource*>(decompressor->src); }

void InitSource(j_decompress_ptr decompressor) { SourceOf(decompressor)->startOfFile = TRUE; }

boolean FillInputBuffer(j_decompress_ptr decompressor) {
  ResourceSource* source = SourceOf(decompressor);
  size_t count = source->file->Read(source->buffer, kJpegSourceBufferBytes);
  if (count == 0) {
    // The flag tells an empty file from one that ends early: ERREXIT does not come back here,
    // while WARNMS does and the end marker follows.
    if (source->startOfFile) ERREXIT(decompressor, JERR_INPUT_EMPTY);
    WARNMS(decompressor, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = count;
  source->startOfFile = FALSE;
  return TRUE;
}

// Whole buffers are dropped until the rest lies inside the current one: skipping 5000 with 1000
// left refills once and, given a full 4096, leaves 96. Past the end of the file a refill still
// yields 2 bytes, so the loop ends.
void SkipInputData(j_decompress_ptr decompressor, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& manager = SourceOf(decompressor)->manager;
  while (static_cast<size_t>(count) > manager.bytes_in_buffer) {
    count -= static_cast<long>(manager.bytes_in_buffer);
    FillInputBuffer(decompressor);
  }
  manager.next_input_byte += count;
  manager.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

}  // namespace

void UseResourceFileSource(j_decompress_ptr decompressor, ResourceFile& file) {
  if (decompressor->src == nullptr) {
    auto* source = static_cast<ResourceSource*>((*decompressor->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(ResourceSource)));
    source->buffer = static_cast<JOCTET*>((*decompressor->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, kJpegSourceBufferBytes));
    decompressor->src = &source->manager;
  }
  ResourceSource* source = SourceOf(decompressor);
  source->manager.init_source = InitSource;
  source->manager.fill_input_buffer = FillInputBuffer;
  source->manager.skip_input_data = SkipInputData;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = TermSource;
  // An empty buffer makes the library's first read call FillInputBuffer.
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = nullptr;
  source->file = &file;
  source->startOfFile = TRUE;
}
