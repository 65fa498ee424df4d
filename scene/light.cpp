// The light's special kinds, told by its name (kept lower-cased).
#include "scene/light.h"

#include <algorithm>
#include <cctype>

Light::Light(std::string lightName) : name(std::move(lightName)) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  isLensFlare = name.find("lensflare") != std::string::npos;
  isFly = !isLensFlare && name.find("fly") != std::string::npos;
}
