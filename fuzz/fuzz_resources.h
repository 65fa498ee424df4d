// The resource table a fuzz target serves its input through: a few names that all carry the
// bytes of the current input, so the loaders read them exactly as they read the embedded art.
// The target links this in place of the program's art set (it defines ProgramResources).
#pragma once
#include <cstddef>
#include <cstdint>

// Makes every fuzz resource ("fuzz.jpg", "fuzz.tga", "fuzz.mdl") hold these bytes until the next call.
void ServeFuzzInput(const uint8_t* data, size_t size);
