#pragma once
// The values every drawable shares: vectors, matrices, the transform that places a mesh, the
// colour, the hot-spot codes, and the text forms these take in data files.
#include "engine/platform/graphics_device.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace TAM {

// Row-vector 4 x 4 matrix: a point p becomes p * M; m[row * 4 + column].
using TS_MATRIX = platform::Matrix4;

struct TS_VECTOR2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct TS_VECTOR3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

TS_MATRIX matrixMultiply(const TS_MATRIX& a, const TS_MATRIX& b);
TS_MATRIX matrixTranslation(float x, float y, float z);
TS_MATRIX matrixScaling(float x, float y, float z);
// Rotations in radians; with y pointing down the picture a positive angle about z turns
// clockwise.
TS_MATRIX matrixRotationX(float angle);
TS_MATRIX matrixRotationY(float angle);
TS_MATRIX matrixRotationZ(float angle);
// The point (x, y, z, 1) times the matrix (affine part).
TS_VECTOR3 transformPoint(const TS_MATRIX& m, float x, float y, float z);

// Where and how a mesh is placed. A plain value, copied freely; the parent is not owned.
struct TS_TRANSFORM3 {
    // The point of the mesh that sits at the position; also the centre of rotation and scale.
    TS_VECTOR3 hotSpot;
    TS_VECTOR3 rotation; // radians
    TS_VECTOR3 scale{1.0f, 1.0f, 1.0f};
    TS_VECTOR3 position; // picture pixels
    const TS_TRANSFORM3* parent = nullptr;

    // Move by minus the hot spot (x, y), scale, rotate about z, y, then x, move by position.
    TS_MATRIX matrix() const;
    // The same, written into out (the renderer's object matrix, without a copy).
    void writeMatrix(TS_MATRIX& out) const;
    // This transform with its parents applied; the switches leave a component of the parents
    // out. The result has no parent.
    TS_TRANSFORM3 world(bool withoutPosition = false, bool withoutRotation = false,
                        bool withoutScale = false) const;

    void setPosition(float x, float y, float z = 0.0f) { position = {x, y, z}; }
};

// A colour: 32-bit ARGB, alpha in the top byte; opaque white by default.
struct TS_COLOR {
    uint32_t argb = 0xFFFFFFFFu;

    constexpr TS_COLOR() = default;
    // Implicit: a colour is written as its ARGB word (0xFF00FF00 is opaque green).
    constexpr TS_COLOR(uint32_t value) : argb(value) {}
    static constexpr TS_COLOR fromChannels(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        return TS_COLOR((a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
    }
    constexpr uint32_t a() const { return argb >> 24; }
    constexpr uint32_t r() const { return (argb >> 16) & 0xFF; }
    constexpr uint32_t g() const { return (argb >> 8) & 0xFF; }
    constexpr uint32_t b() const { return argb & 0xFF; }
    constexpr bool operator==(const TS_COLOR&) const = default;
};

// Hot-spot codes: which point of a quad (or of a text block) sits at its position.
enum : int32_t {
    HS_UL = 0,  // top-left corner
    HS_MU = 1,  // middle of the top edge
    HS_UR = 2,  // top-right corner
    HS_ML = 3,  // middle of the left edge
    HS_MID = 4, // centre
    HS_MR = 5,  // middle of the right edge
    HS_DL = 6,  // bottom-left corner
    HS_MD = 7,  // middle of the bottom edge
    HS_DR = 8,  // bottom-right corner
};

// The code of a hot-spot name ("HS_UL" ... "HS_DR", case matters); any other name gives HS_MID.
int32_t hotSpotFromName(std::string_view name);
// The name of a code; "HS_MID" for codes outside 0..8.
const char* hotSpotName(int32_t code);

// Text forms of data files. Numbers are separated by single spaces; a doubled space is an
// empty number, 0. Whitespace around the whole text is ignored.
//
// Transform: position x y z, hot spot x y z, rotation x y z, scale x y z. With fewer than 12
// numbers the transform becomes the default; false then.
bool readTransform(std::string_view text, TS_TRANSFORM3& out);
// Colour: alpha red green blue, each 0..255. With fewer than 4 numbers the colour is left
// unchanged; false then.
bool readColor(std::string_view text, TS_COLOR& inOut);
// Point or size: x y (width height). False, with both left unchanged, for fewer than 2.
bool readPoint(std::string_view text, float& x, float& y);
// An AARRGGBB hexadecimal number with an optional 0x; reading stops at the first character that
// is not a hexadecimal digit (so six digits give alpha 0).
TS_COLOR readHexColor(std::string_view text);
// Booleans in XML attributes: true when the text begins with 1, t, T, y or Y.
bool readXmlBool(const char* text);

std::string writeTransform(const TS_TRANSFORM3& transform);
std::string writeColor(TS_COLOR color);

} // namespace TAM
