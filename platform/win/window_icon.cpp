/*
 * Turns an embedded PNG into a shared icon: id 101 looks up "101.png", its pixels are moved into
 * the icon, and a missing or undecodable picture gives null.
 */
#include "platform/win/window_icon.h"

#include <string>

#include "platform/png/png_file.h"
#include "platform/resources/resource_table.h"

HICON LoadIcon(const ResourceTable& resources, int id) {
  const EmbeddedResource* resource = resources.Find(std::to_string(id) + ".png");
  if (resource == nullptr) return nullptr;
  PngPicture picture = DecodePng(resource->data, resource->size, 4, 1024);
  if (picture.pixels.empty()) return nullptr;
  auto icon = std::make_shared<Icon>();
  icon->width = picture.width;
  icon->height = picture.height;
  icon->rgba = std::move(picture.pixels);
  return icon;
}
