#include "platform/win/window_icon.h"

#include <png.h>

#include <string>

#include "platform/resources/resource_table.h"

HICON LoadIcon(const ResourceTable& resources, int id) {
  const EmbeddedResource* resource = resources.Find(std::to_string(id) + ".png");
  if (resource == nullptr) return nullptr;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, resource->data, resource->size)) return nullptr;
  constexpr png_uint_32 kLargest = 1024;
  if (image.width == 0 || image.height == 0 || image.width > kLargest || image.height > kLargest) {
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto icon = std::make_shared<Icon>();
  icon->width = static_cast<int>(image.width);
  icon->height = static_cast<int>(image.height);
  icon->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, icon->rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  return icon;
}
