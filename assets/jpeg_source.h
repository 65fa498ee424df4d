// The JPEG decoder's data source: compressed bytes read through an open ResourceFile, 4096 at a
// time. A file that ends early gets an end-of-image marker (after the library's "Premature end
// of JPEG file" warning); an empty one is the library's fatal "Empty input file".
#pragma once
#include <cstdio>

#include <jpeglib.h>

class ResourceFile;

// Makes file the source of decompressor (created, not yet reading its header). The file must
// stay open until the decompressor is destroyed; the source's memory is the decompressor's.
void UseResourceFileSource(j_decompress_ptr decompressor, ResourceFile& file);

constexpr size_t kJpegSourceBufferBytes = 4096;
