// The init / run / free functions of every show part, as the parts table lists them.
// Each part keeps its state in the director and ends itself by calling SwitchTo.
#pragma once

class ShowDirector;

// id 1: stops the music and posts the quit message.
void QuitInit(ShowDirector& director);

// id 10: the opening titles (0-34 s). Restarts the show clock.
void OpeningTitlesInit(ShowDirector& director);
void OpeningTitlesRun(ShowDirector& director);
void OpeningTitlesFree(ShowDirector& director);

// id 8: the cave flight (34 s to about 57.5 s).
void CaveFlightInit(ShowDirector& director);
void CaveFlightRun(ShowDirector& director);
void CaveFlightFree(ShowDirector& director);

// id 6: the cemetery flight (to 107 s).
void CemeteryFlightInit(ShowDirector& director);
void CemeteryFlightRun(ShowDirector& director);
void CemeteryFlightFree(ShowDirector& director);

// id 3: the picture gallery (to 156 s).
void PictureGalleryInit(ShowDirector& director);
void PictureGalleryRun(ShowDirector& director);
void PictureGalleryFree(ShowDirector& director);

// id 12: the tower and its ghost (to 210 s).
void TowerFlightInit(ShowDirector& director);
void TowerFlightRun(ShowDirector& director);
void TowerFlightFree(ShowDirector& director);

// id 5: the title logo and the wobbling sphere (to 240.4 s).
void TitleSphereInit(ShowDirector& director);
void TitleSphereRun(ShowDirector& director);
void TitleSphereFree(ShowDirector& director);

// id 7: embossed water, glow cloud and greetings (to 287 s).
void WaterGreetingsInit(ShowDirector& director);
void WaterGreetingsRun(ShowDirector& director);
void WaterGreetingsFree(ShowDirector& director);

// id 9: the glyph rain over scrolling panels (to 297 s).
void GlyphRainPanelsInit(ShowDirector& director);
void GlyphRainPanelsRun(ShowDirector& director);
void GlyphRainPanelsFree(ShowDirector& director);

// id 2: the city at night (to 395 s).
void CityNightInit(ShowDirector& director);
void CityNightRun(ShowDirector& director);
void CityNightFree(ShowDirector& director);

// id 11: the end credits (to 437 s); then quit, or loop back to the opening.
void EndCreditsInit(ShowDirector& director);
void EndCreditsRun(ShowDirector& director);
void EndCreditsFree(ShowDirector& director);
