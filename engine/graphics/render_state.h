#pragma once
// The 32-bit render-state word that every mesh carries and the renderer compares to batch.
#include <cstdint>

namespace TAM {

inline constexpr uint32_t RS_OPAQUE = 1u << 0;   // blending off
inline constexpr uint32_t RS_BLEND = 1u << 1;    // alpha blending (source alpha, 1 - source alpha)
inline constexpr uint32_t RS_ADDITIVE = 1u << 2; // destination factor one
inline constexpr uint32_t RS_MARK3 = 1u << 3;    // compared, changes no setting
inline constexpr uint32_t RS_FILTER_SHIFT = 4;   // 0 or 1 nearest, 2 linear, 3 anisotropic
inline constexpr uint32_t RS_FILTER_MASK = 0xFu << 4;
inline constexpr uint32_t RS_MARK8 = 1u << 8; // compared, changes no setting
inline constexpr uint32_t RS_DEPTH = 1u << 9;
inline constexpr uint32_t RS_TEXTURED = 1u << 10;
inline constexpr uint32_t RS_LIGHTING = 1u << 11;
inline constexpr uint32_t RS_PRIMITIVE_SHIFT = 12; // 0 points, 1 lines, 2 triangles, 3 sprites
inline constexpr uint32_t RS_PRIMITIVE_MASK = 0x7u << 12;
inline constexpr uint32_t RS_WRAP_SHIFT = 15; // 0 clamp, 1 repeat u, 2 repeat v, 3 repeat both
inline constexpr uint32_t RS_WRAP_MASK = 0x3u << 15;
inline constexpr uint32_t RS_CAMERA = 1u << 17; // the second camera
inline constexpr uint32_t RS_ANTIALIAS = 1u << 18;
// Every bit the renderer compares.
inline constexpr uint32_t RS_COMPARED = (1u << 19) - 1;

inline constexpr uint32_t RS_FILTER_NEAREST = 0u << 4;
inline constexpr uint32_t RS_FILTER_LINEAR = 2u << 4;
inline constexpr uint32_t RS_FILTER_ANISOTROPIC = 3u << 4;
inline constexpr uint32_t RS_POINTS = 0u << 12;
inline constexpr uint32_t RS_LINES = 1u << 12;
inline constexpr uint32_t RS_TRIANGLES = 2u << 12;
inline constexpr uint32_t RS_POINT_SPRITES = 3u << 12;
inline constexpr uint32_t RS_WRAP_CLAMP = 0u << 15;
inline constexpr uint32_t RS_WRAP_REPEAT_U = 1u << 15;
inline constexpr uint32_t RS_WRAP_REPEAT_V = 2u << 15;
inline constexpr uint32_t RS_WRAP_REPEAT = 3u << 15;

// A new quad or sprite: blend, anisotropic filter, textured, triangles, clamp, first camera.
inline constexpr uint32_t RS_DEFAULT_QUAD = 0x2432;
// What the device holds after a reset: blend, linear filter, triangles, nothing bound.
inline constexpr uint32_t RS_BASE = RS_BLEND | RS_FILTER_LINEAR | RS_TRIANGLES;

static_assert(RS_DEFAULT_QUAD == (RS_BLEND | RS_FILTER_ANISOTROPIC | RS_TEXTURED | RS_TRIANGLES));

} // namespace TAM
