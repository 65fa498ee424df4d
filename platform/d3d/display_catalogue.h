// The machine as the DirectDraw layer presents it: one driver per SDL display (the first, the
// primary, with the all-zero identifier), or one driver for the off-screen target when the desktop
// has no display. Built on the main thread after the Desktop, before the render device.
#pragma once
#include "platform/d3d/ddraw.h"
#include "platform/win/desktop.h"

// Every display's own sizes and the classic 4:3 ones (640x480 ... 1600x1200), each offered at
// 16 bits per pixel (the back buffer's depth whatever the desktop's), smallest first.
DisplayCatalogue BuildDisplayCatalogue(const Desktop& desktop, const DeviceSettings& settings);

// The modes a display of these sizes offers: the classic 4:3 sizes merged with the given ones,
// deduplicated and sorted by width, then height; all 16-bit.
std::vector<DisplayMode> SixteenBitModes(const std::vector<DisplayMode>& displaySizes);
