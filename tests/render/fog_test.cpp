// The fog sequences and the fog range for every combination of the device's fog capabilities.
#include <gtest/gtest.h>

#include "tests/render/device_rig.h"

TEST(FogSequences, EveryCapabilityCombination) {
  // A value none of the fog calls is expected to write, planted in each state before every round
  // so that a state left alone can be told from one set to 0.
  constexpr DWORD kUntouched = 0xDEADBEEF;
  DeviceRig rig;
  auto d = rig.SetUp();
  const DeviceState& s = d->device->State();
  // The three low bits of the mask are the capabilities, so 0 to 7 covers every combination. With
  // both kinds of fog available the table wins: only masks 2 and 6 take the vertex path, and 0 and
  // 4 have no fog at all.
  for (int mask = 0; mask < 8; ++mask) {
    bool table = mask & 1, vertex = mask & 2, range = mask & 4;
    SCOPED_TRACE(::testing::Message() << "table " << table << " vertex " << vertex << " range " << range);
    d->hasTableFog = table;
    d->hasVertexFog = vertex;
    d->hasRangeFog = range;
    for (auto state : {D3DRENDERSTATE_FOGCOLOR, D3DRENDERSTATE_FOGTABLEMODE, D3DRENDERSTATE_FOGTABLESTART,
                       D3DRENDERSTATE_FOGENABLE, D3DRENDERSTATE_RANGEFOGENABLE})
      d->device->SetRenderState(state, kUntouched);
    for (auto state : {D3DLIGHTSTATE_FOGMODE, D3DLIGHTSTATE_FOGSTART, D3DLIGHTSTATE_FOGDENSITY})
      d->device->SetLightState(state, kUntouched);
    d->fogActive = false;
    bool fogs = table || vertex;
    bool vertexPath = !table && vertex;

    // The range alone switches nothing.
    EXPECT_EQ(d->SetFogRange(5.0f, 50.0f, 0.5f), fogs);
    EXPECT_FALSE(d->fogActive);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGENABLE], kUntouched);
    EXPECT_EQ(s.render[D3DRENDERSTATE_RANGEFOGENABLE], kUntouched);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGTABLESTART], table ? FloatBits(5.0f) : kUntouched);
    EXPECT_EQ(s.light[D3DLIGHTSTATE_FOGDENSITY], vertexPath ? FloatBits(0.5f) : kUntouched);

    // Other numbers than in the range call, so a start or density left over from it would show.
    d->FogOn(20.0f, 300.0f, 0.25f);
    EXPECT_EQ(d->fogActive, fogs);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGENABLE], fogs ? TRUE : kUntouched);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGCOLOR], fogs ? 0u : kUntouched);
    EXPECT_EQ(s.render[D3DRENDERSTATE_RANGEFOGENABLE], fogs && range ? TRUE : kUntouched);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGTABLEMODE], table ? D3DFOG_LINEAR : kUntouched);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGTABLESTART], table ? FloatBits(20.0f) : kUntouched);
    EXPECT_EQ(s.light[D3DLIGHTSTATE_FOGMODE], vertexPath ? D3DFOG_LINEAR : kUntouched);
    EXPECT_EQ(s.light[D3DLIGHTSTATE_FOGSTART], vertexPath ? FloatBits(20.0f) : kUntouched);
    EXPECT_EQ(s.light[D3DLIGHTSTATE_FOGDENSITY], vertexPath ? FloatBits(0.25f) : kUntouched);

    d->FogOff();
    EXPECT_FALSE(d->fogActive);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGENABLE], 0u);
    // Switching off asks only for the range capability, where switching on also needs a kind of
    // fog. With mask 4, FogOn leaves this state alone and FogOff still writes 0.
    EXPECT_EQ(s.render[D3DRENDERSTATE_RANGEFOGENABLE], range ? 0u : kUntouched);
    // Both fog modes and the enable state are reset whatever the device can do, even with mask 0,
    // where FogOn wrote nothing.
    EXPECT_EQ(s.light[D3DLIGHTSTATE_FOGMODE], D3DFOG_NONE);
    EXPECT_EQ(s.render[D3DRENDERSTATE_FOGTABLEMODE], D3DFOG_NONE);
  }
}
