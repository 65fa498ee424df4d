// The show director: owns the show — the assets shared by several parts, the state of every part,
// the parts table with the current part's functions, and the show clock. The application creates
// it in its start sequence, calls RunPart once a frame between BeginScene and EndScene, and
// destroys it at exit. Main thread only.
#pragma once
#include <array>
#include <span>
#include <cstdint>
#include <memory>

#include "platform/clock/clock.h"
#include "platform/crt/crt_random.h"
#include "platform/types/d3d_types.h"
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
#include "scene/quad_vertices.h"
#include "scene/text_line.h"

class RenderDevice;
class Scene;
class Texture;
class SoundtrackPlayer;
class MessageQueue;
class ShowDirector;

using PartFunction = void (*)(ShowDirector&);

// One row of the parts table.
struct PartEntry {
  int32_t id;         // the number passed to SwitchTo
  PartFunction run;   // one frame; between BeginScene and EndScene
  PartFunction init;  // loads and prepares the part; called by the switch
  PartFunction free;  // releases what init made; called by the switch away
};

class ShowDirector {
 public:
  // clock: the show clock's source. queue: where the quit row posts its quit message. table: the
  // parts to switch between (the show's is app/parts_table.h; tests give their own).
  ShowDirector(Clock& clock, MessageQueue& queue, std::span<const PartEntry> table);
  virtual ~ShowDirector();
  ShowDirector(const ShowDirector&) = delete;
  ShowDirector& operator=(const ShowDirector&) = delete;

  // Ends the current part (transforms restored, free called) and starts part id (transforms saved,
  // init called). An id not in the table leaves do-nothing functions current.
  void SwitchTo(int id);
  // Calls the current run function.
  void RunPart();
  // Starts the clock; false (clock unchanged) without a performance counter.
  bool RestartClock();
  // Seconds since the last RestartClock.
  double Elapsed();
  // Show time (seconds) now: Elapsed() − showStart.
  double ShowTime() { return Elapsed() - showStart; }

  RenderDevice* device = nullptr;      // not owned; set by the start sequence
  SoundtrackPlayer* player = nullptr;  // owned; set by the start sequence
  bool loopShow = false;               // "Loop Demo"
  bool fixVoodoo = false;              // "Fix somes Voodoo Problems"

  // Alive only during the start-up (app/preload.h): the loading picture, the filled and the framed
  // progress block, and the start sequence's own copy of the loading picture.
  std::unique_ptr<Texture> loadingPicture, filledBlock, blockFrame, loadingScreen;

  PartFunction run = nullptr, init = nullptr, free = nullptr;  // the current part's row
  int currentPart = 0;                                         // its id; 0 before the first switch
  D3DMATRIX identityMatrix;

  double showStart = 0;  // seconds; clock reading taken by the first part's init
  double partTime = 0;   // seconds of show time, computed once at the start of each run

  // The shared four-vertex quads that the parts rewrite; timed overlays copy partQuad when made.
  PartQuad partQuad{};
  ShadedQuad shadedQuad{};
  MaskQuad maskQuad{};

  // Shared assets, owned, loaded by Preload. A part that deletes a shared scene clears its field.
  std::unique_ptr<Scene> cityScene;                   // "ville.mdl"
  std::unique_ptr<Scene> metaballScene;               // "MetaBall.mdl"
  std::unique_ptr<Scene> cemeteryScene;               // "Cimetierre.mdl"
  std::unique_ptr<Scene> particleScene;               // "Particle.mdl"
  std::unique_ptr<Scene> caveScene;                   // "Grotte.mdl"
  std::unique_ptr<Scene> towerScene;                  // "tour.mdl"
  std::array<std::unique_ptr<Texture>, 18> pictures;  // "pic1.jpg" ... "pic18.jpg"
  GlyphTable glyphs;  // slots 0-61: "Fonte21.jpg" ... "Fonte262.jpg"; 254: "Fonte1255.jpg"

  // Each show part's own state, made by its init and released by its free.
  OpeningTitlesState opening;
  CaveFlightState caveFlight;
  CemeteryFlightState cemeteryFlight;
  PictureGalleryState gallery;
  TowerFlightState towerFlight;
  TitleSphereState titleSphere;
  WaterGreetingsState waterGreetings;
  GlyphRainPanelsState glyphRainPanels;
  CityNightState cityNight;
  EndCreditsState endCredits;

  CrtRandom random;  // the show's random numbers, from seed 1
  Clock& clock;
  MessageQueue& queue;
  std::span<const PartEntry> partsTable;

 private:
  int64_t clockStart_ = 0;       // performance-counter count
  double secondsPerTick_ = 0.0;  // 1 / counter frequency
};
