// The start-up's loading screen and the preload of the assets several parts share. Run once, on
// the main thread, with the director's device set up, before the first part switch.
#pragma once

class ShowDirector;

// The loading picture, once, between the start sequence's BeginScene and EndScene.
void DrawLoadingScreen(ShowDirector& director);
// Loads the shared scenes, pictures and glyphs, showing the progress bar at its ten steps.
// Throws the loaders' message texts; what was loaded before a failure is freed with the director.
void PreloadSharedAssets(ShowDirector& director);
// One whole frame (cleared, begun, ended, presented) of the loading screen with step (1..10)
// filled blocks. Needs the three loading-screen pictures of the preload.
void DrawLoadingProgress(ShowDirector& director, int step);
