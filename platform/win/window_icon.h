// Window icons: a picture of the program's icon resources, decoded when loaded and shown in the
// title bar and task bar of every window of a class registered with it (LoadIcon, WNDCLASS hIcon).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class ResourceTable;

struct Icon {
  int width = 0, height = 0;  // pixels
  std::vector<uint8_t> rgba;  // width x height pixels, rows top down, straight alpha
};
using HICON = std::shared_ptr<const Icon>;

// Icon resource id: the PNG named "<id>.png" in resources, decoded. Null when there is none or it
// is not a PNG of at most 1024 x 1024 pixels.
HICON LoadIcon(const ResourceTable& resources, int id);
