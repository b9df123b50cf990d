#pragma once
// Ogg Vorbis encoding with libvorbisenc. The stream serial number and the comment are fixed
// by the caller, so the same samples always give the same bytes.
#include "tools/bake/sounds/dsp.h"

#include <cstdint>
#include <string>

namespace bake {

// Encodes s (mono when mono is set: the left channel only) at the given VBR quality
// (-0.1 .. 1.0). Returns the file's bytes, empty on failure.
std::string encodeVorbis(const dsp::Stereo& s, bool mono, float quality, uint32_t serial,
                         const std::string& title);

} // namespace bake
