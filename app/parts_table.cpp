// The parts table: which functions make each part of the show, by id. Play order is
// 10, 8, 6, 3, 12, 5, 7, 9, 2, 11, then 1 (quit) or 10 again when looping.
#include "app/parts_table.h"

#include "parts/parts.h"

namespace {

void NoPart(ShowDirector&) {}

}  // namespace

const std::array<PartEntry, 12> kPartsTable{{
    {1, NoPart, QuitInit, NoPart},
    {2, CityNightRun, CityNightInit, CityNightFree},
    {3, PictureGalleryRun, PictureGalleryInit, PictureGalleryFree},
    {4, NoPart, NoPart, NoPart},  // reserved: nothing switches to it
    {5, TitleSphereRun, TitleSphereInit, TitleSphereFree},
    {6, CemeteryFlightRun, CemeteryFlightInit, CemeteryFlightFree},
    {7, WaterGreetingsRun, WaterGreetingsInit, WaterGreetingsFree},
    {8, CaveFlightRun, CaveFlightInit, CaveFlightFree},
    {9, GlyphRainPanelsRun, GlyphRainPanelsInit, GlyphRainPanelsFree},
    {10, OpeningTitlesRun, OpeningTitlesInit, OpeningTitlesFree},
    {11, EndCreditsRun, EndCreditsInit, EndCreditsFree},
    {12, TowerFlightRun, TowerFlightInit, TowerFlightFree},
}};
