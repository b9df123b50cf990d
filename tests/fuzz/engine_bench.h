#pragma once
// What the GUI and graphics loaders need around them, built once per fuzzing process: the
// headless platform, a renderer over the recording device and a repository over a temporary
// Resources folder holding a picture ("pic.png"), a sprite description ("bg.xml") and a small
// bitmap font ("font.xml" on "font.png"), so fuzzed files can name real resources.
#include "engine/graphics/render.h"

namespace fuzz_bench {

// Before each input: sets the bench up on first use and opens a frame.
void begin();
// After each input: ends the frame, unloads what nothing uses and forgets what was drawn, so
// one input never leaves work or memory for the next.
void settle();
// A 64 x 64 texture of the renderer (for the font target).
TAM::TS_TEXTURE* texture();

} // namespace fuzz_bench
