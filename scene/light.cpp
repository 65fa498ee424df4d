// The light's special kinds, told by its name.
#include "scene/light.h"

#include <algorithm>
#include <cctype>

Light::Light(std::string lightName) : name(std::move(lightName)) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  isLensFlare = lower.find("lensflare") != std::string::npos;
  isFly = !isLensFlare && lower.find("fly") != std::string::npos;
}
