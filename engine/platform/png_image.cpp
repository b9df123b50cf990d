/*
 * Converts between PNG bytes in memory and the Image struct through libpng's simplified API. Both
 * directions share one pixel format, chosen so that the words need no swapping afterwards. Each
 * function checks its input before it allocates and reports failure by its return value.
 */
#include "engine/platform/png_image.h"

#include <bit>
#include <png.h>

namespace TAM::platform {

namespace {

// Larger pictures than this are refused rather than allocated: a damaged header must not make
// the program ask for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

// The byte order that makes a pixel, read as a native 32-bit word, 0xAARRGGBB.
constexpr png_uint_32 wordFormat() {
    // The word 0x80FF0000 lies in little-endian memory as 00 00 FF 80, which is blue, green, red,
    // alpha; a big-endian machine stores the same word as alpha, red, green, blue.
    if constexpr (std::endian::native == std::endian::little) {
        return PNG_FORMAT_BGRA;
    } else {
        return PNG_FORMAT_ARGB;
    }
}

} // namespace

bool decodePng(const uint8_t* bytes, size_t size, Image& out) {
    if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes, size) == 0) {
        return false;
    }
    // The size is known from the header alone, so it is checked before any pixel memory is
    // allocated. Leaving between begin and finish requires png_image_free, since libpng still
    // holds its read state.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    image.format = wordFormat();
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    // The output is written only after everything succeeded; a failed decode leaves the caller's
    // image as it was.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

bool encodePng(const Image& source, std::vector<uint8_t>& out) {
    if (source.width <= 0 || source.height <= 0 ||
        source.pixels.size() < static_cast<size_t>(source.width) * source.height) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.width);
    image.height = static_cast<png_uint_32>(source.height);
    image.format = wordFormat();
    png_alloc_size_t size = 0;
    // With a null buffer libpng only computes the size needed; the second call then writes the
    // data and sets size to the bytes used.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, source.pixels.data(), 0, nullptr) ==
        0) {
        return false;
    }
    out.resize(size);
    if (png_image_write_to_memory(&image, out.data(), &size, 0, source.pixels.data(), 0, nullptr) ==
        0) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

} // namespace TAM::platform
