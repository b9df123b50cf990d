#pragma once
// PNG decoding and encoding (libpng) into the device's pixel words.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TAM::platform {

// Pixels as 32-bit words 0xAARRGGBB, rows from the top, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Decodes PNG bytes; false for anything that is not a readable PNG or is unreasonably large.
bool decodePng(const uint8_t* bytes, size_t size, Image& out);
// Encodes the image as an 8-bit RGBA PNG; false on failure.
bool encodePng(const Image& image, std::vector<uint8_t>& out);

} // namespace TAM::platform
