/*
 * Moves the show from part to part by copying a table row's run, init and free pointers, and
 * measures time from a performance counter. A switch frees the old part before the new one's init;
 * the device's three transforms are saved on a stack for as long as a part is current.
 */
#include "show/show_director.h"

#include "platform/types/d3d_matrix.h"
#include "show/soundtrack_player.h"
#include "assets/texture.h"
#include "render/render_device.h"
#include "scene/scene.h"

ShowDirector::ShowDirector(Clock& c, MessageQueue& q, std::span<const PartEntry> table)
    : identityMatrix(IdentityMatrix()), clock(c), queue(q), partsTable(table) {}

ShowDirector::~ShowDirector() {
  delete player;  // its hidden window, then the kit's player
  for (std::unique_ptr<Scene>* scene :
       {&towerScene, &cityScene, &metaballScene, &cemeteryScene, &caveScene, &particleScene}) {
    if (*scene == nullptr) continue;
    (*scene)->FreeTextures();
    scene->reset();
  }
  for (std::unique_ptr<Texture>& picture : pictures) picture.reset();
  for (std::unique_ptr<Texture>& glyph : glyphs) glyph.reset();
  // The shared scenes, pictures and glyphs are already gone, so a part's free must accept those
  // fields empty.
  if (free) free(*this);  // the transforms are not restored
}

void ShowDirector::SwitchTo(int id) {
  IDirect3DDevice3* d3d = device ? device->device : nullptr;
  if (free && d3d) {
    TransformStack& stack = device->transformStack;
    // World, view and projection were pushed in that order, so projection comes off first. Before
    // the first switch free is null and nothing is popped.
    d3d->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &stack.Top());
    stack.Pop();
    d3d->SetTransform(D3DTRANSFORMSTATE_VIEW, &stack.Top());
    stack.Pop();
    d3d->SetTransform(D3DTRANSFORMSTATE_WORLD, &stack.Top());
    stack.Pop();
  }
  if (free) free(*this);
  const PartEntry* found = nullptr;
  // Without a break, the last of several rows with the same id wins.
  for (const PartEntry& row : partsTable)
    if (row.id == id) found = &row;
  // An id outside the table leaves nothing to run.
  static constexpr PartEntry kNothing{0, [](ShowDirector&) {}, [](ShowDirector&) {}, [](ShowDirector&) {}};
  const PartEntry& row = found ? *found : kNothing;
  run = row.run;
  init = row.init;
  free = row.free;
  currentPart = id;
  if (d3d) {
    D3DMATRIX m;
    d3d->GetTransform(D3DTRANSFORMSTATE_WORLD, &m);
    device->transformStack.Push(m);
    d3d->GetTransform(D3DTRANSFORMSTATE_VIEW, &m);
    device->transformStack.Push(m);
    d3d->GetTransform(D3DTRANSFORMSTATE_PROJECTION, &m);
    device->transformStack.Push(m);
  }
  if (init) init(*this);
}

void ShowDirector::RunPart() {
  if (run) run(*this);
}

bool ShowDirector::RestartClock() {
  int64_t frequency = 0;
  if (!clock.QueryPerformanceFrequency(&frequency) || frequency == 0) return false;
  secondsPerTick_ = 1.0 / static_cast<double>(frequency);
  return clock.QueryPerformanceCounter(&clockStart_);
}

double ShowDirector::Elapsed() {
  int64_t now = 0;
  clock.QueryPerformanceCounter(&now);
  // Subtracting as integers keeps large counts exact; until RestartClock sets the factor, the
  // result is 0.
  return static_cast<double>(now - clockStart_) * secondsPerTick_;
}
