// The parts' states are made and destroyed with the director, where every type they own is
// complete: their constructors and destructors live here, below the parts that fill them.
#include "show/cave_flight_state.h"
#include "show/cemetery_flight_state.h"
#include "show/city_night_state.h"
#include "show/end_credits_state.h"
#include "show/glyph_rain_panels_state.h"
#include "show/opening_titles_state.h"
#include "show/picture_gallery_state.h"
#include "show/title_sphere_state.h"
#include "show/tower_flight_state.h"
#include "show/water_greetings_state.h"

#include "assets/texture.h"
#include "effects/embossed_water.h"
#include "effects/glyph_rain.h"
#include "render/vertex_buffer.h"
#include "scene/mesh.h"
#include "scene/text_line.h"
#include "scene/timed_quads.h"

// The headers only forward-declare most of the owned types, and a unique_ptr cannot delete an
// incomplete type, so defaulting these in the headers would not compile where they are used. The
// constructors belong here too, since a constructor may have to destroy members already built if a
// later one throws.
CaveFlightState::CaveFlightState() = default;
CaveFlightState::~CaveFlightState() = default;
CemeteryFlightState::CemeteryFlightState() = default;
// The columns are plain pointers into the cemetery scene, so nothing is deleted through them here.
CemeteryFlightState::~CemeteryFlightState() = default;
CityNightState::CityNightState() = default;
CityNightState::~CityNightState() = default;
EndCreditsState::EndCreditsState() = default;
EndCreditsState::~EndCreditsState() = default;
GlyphRainPanelsState::GlyphRainPanelsState() = default;
// Members go in reverse order of declaration: the rain first, then the glyphs and the panels.
GlyphRainPanelsState::~GlyphRainPanelsState() = default;
OpeningTitlesState::OpeningTitlesState() = default;
OpeningTitlesState::~OpeningTitlesState() = default;
PictureGalleryState::PictureGalleryState() = default;
PictureGalleryState::~PictureGalleryState() = default;
TitleSphereState::TitleSphereState() = default;
TitleSphereState::~TitleSphereState() = default;
TowerFlightState::TowerFlightState() = default;
TowerFlightState::~TowerFlightState() = default;
WaterGreetingsState::WaterGreetingsState() = default;
WaterGreetingsState::~WaterGreetingsState() = default;
