/*
 * Builds the matrices that place meshes, folds parent transforms into one, and converts
 * transforms, colours and points to and from text. Matrices act on row vectors, so the left factor
 * of a product applies first and the translation sits in elements 12 to 14. The text readers for
 * transforms, colours and points share splitNumbers, whose count tells them whether the text was
 * long enough; numbers beyond the needed ones are ignored.
 */
#include "engine/graphics/transform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace TAM {

// A point times the result goes through a first, then b. The sum is built in a local matrix, so a
// caller may assign the result over one of the operands.
TS_MATRIX matrixMultiply(const TS_MATRIX& a, const TS_MATRIX& b) {
    TS_MATRIX r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            }
            r.m[i * 4 + j] = sum;
        }
    }
    return r;
}

// Only the bottom row is written. The result is a pure translation because the other elements keep
// the identity values a new matrix starts with; the scaling and rotation builders lean on the same
// default.
TS_MATRIX matrixTranslation(float x, float y, float z) {
    TS_MATRIX r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

TS_MATRIX matrixScaling(float x, float y, float z) {
    TS_MATRIX r;
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

TS_MATRIX matrixRotationX(float angle) {
    TS_MATRIX r;
    float c = std::cos(angle);
    float s = std::sin(angle);
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

// The minus sign sits on the other side than in the x and z rotations: a quarter turn takes (0, 0,
// 1) to (1, 0, 0).
TS_MATRIX matrixRotationY(float angle) {
    TS_MATRIX r;
    float c = std::cos(angle);
    float s = std::sin(angle);
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

// A quarter turn takes (1, 0) to (0, 1), since x feeds y through m[1].
TS_MATRIX matrixRotationZ(float angle) {
    TS_MATRIX r;
    float c = std::cos(angle);
    float s = std::sin(angle);
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

TS_VECTOR3 transformPoint(const TS_MATRIX& m, float x, float y, float z) {
    // The fourth column is ignored and nothing is divided by w, so a projection matrix would give
    // wrong points here.
    return {x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12],
            x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13],
            x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14]};
}

TS_MATRIX TS_TRANSFORM3::matrix() const {
    TS_MATRIX r;
    writeMatrix(r);
    return r;
}

void TS_TRANSFORM3::writeMatrix(TS_MATRIX& out) const {
    // The common case (turned about z only) is written out: it is the cost of every sprite.
    if (rotation.x == 0.0f && rotation.y == 0.0f) {
        // An unrotated sprite keeps these values and skips the sine and cosine.
        float c = 1.0f;
        float s = 0.0f;
        if (rotation.z != 0.0f) {
            c = std::cos(rotation.z);
            s = std::sin(rotation.z);
        }
        // Scale comes before rotation, so each row of the rotation is multiplied by the scale of
        // its own axis.
        const float a = scale.x * c;
        const float b = scale.x * s;
        const float d = -scale.y * s;
        const float e = scale.y * c;
        float* m = out.m;
        m[0] = a;
        m[1] = b;
        m[2] = 0.0f;
        m[3] = 0.0f;
        m[4] = d;
        m[5] = e;
        m[6] = 0.0f;
        m[7] = 0.0f;
        m[8] = 0.0f;
        m[9] = 0.0f;
        m[10] = scale.z;
        m[11] = 0.0f;
        // The hot spot is carried through scale and rotation, then subtracted, so that it lands on
        // the position. With hot spot (10, 5), scale 2, no rotation and position (100, 100), the
        // offsets are 80 and 90, and the point (10, 5) comes out at (100, 100).
        m[12] = position.x - hotSpot.x * a - hotSpot.y * d;
        m[13] = position.y - hotSpot.x * b - hotSpot.y * e;
        m[14] = position.z;
        m[15] = 1.0f;
        return;
    }
    // The general case multiplies the same steps in the same order, so both branches must be
    // changed together. The z of the hot spot is used in neither.
    TS_MATRIX r = matrixMultiply(matrixTranslation(-hotSpot.x, -hotSpot.y, 0.0f),
                                 matrixScaling(scale.x, scale.y, scale.z));
    r = matrixMultiply(r, matrixRotationZ(rotation.z));
    r = matrixMultiply(r, matrixRotationY(rotation.y));
    r = matrixMultiply(r, matrixRotationX(rotation.x));
    out = matrixMultiply(r, matrixTranslation(position.x, position.y, position.z));
}

TS_TRANSFORM3 TS_TRANSFORM3::world(bool withoutPosition, bool withoutRotation,
                                   bool withoutScale) const {
    TS_TRANSFORM3 w = *this;
    w.parent = nullptr;
    if (parent == nullptr) {
        return w;
    }
    // The parent is resolved with its whole chain and without switches, so a switch drops that
    // component for all ancestors at once. The chain must end in a null parent, or the recursion
    // does not stop.
    TS_TRANSFORM3 p = parent->world();
    // The order is scale, move, then turn about the parent's position. With a parent at (100, 50),
    // scale 2 and a quarter turn about z, a child at (10, 0) becomes (20, 0), then (120, 50), then
    // (100, 70). The child's z position is left as it is.
    if (!withoutScale) {
        w.scale.x *= p.scale.x;
        w.scale.y *= p.scale.y;
        w.scale.z *= p.scale.z;
        w.position.x *= p.scale.x;
        w.position.y *= p.scale.y;
    }
    if (!withoutPosition) {
        w.position.x += p.position.x;
        w.position.y += p.position.y;
    }
    if (!withoutRotation) {
        // Only the parent's z angle swings the child around it; the x and y angles are merely
        // added to the child's own.
        if (p.rotation.z != 0.0f) {
            float c = std::cos(p.rotation.z);
            float s = std::sin(p.rotation.z);
            float dx = w.position.x - p.position.x;
            float dy = w.position.y - p.position.y;
            w.position.x = p.position.x + dx * c - dy * s;
            w.position.y = p.position.y + dx * s + dy * c;
        }
        w.rotation.x += p.rotation.x;
        w.rotation.y += p.rotation.y;
        w.rotation.z += p.rotation.z;
    }
    return w;
}

namespace {

// The index is the hot-spot code, so the order must match the HS_ enum.
const char* const kHotSpotNames[9] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID",
                                      "HS_MR", "HS_DL", "HS_MD", "HS_DR"};

std::string_view trim(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Splits at single spaces; an empty piece is the number 0. Answers how many numbers were
// found, filling at most `room` of them.
int splitNumbers(std::string_view text, float* out, int room) {
    text = trim(text);
    if (text.empty()) {
        return 0;
    }
    int count = 0;
    size_t at = 0;
    while (true) {
        size_t end = text.find(' ', at);
        std::string_view piece = text.substr(at, end == std::string_view::npos ? end : end - at);
        // Counting goes on after the buffer is full, but nothing is written past it. The text "1
        // 3" gives 1, 0 and 3.
        if (count < room) {
            // strtof needs a terminated string, which a view into the text does not offer. A piece
            // that is no number still counts, as 0.
            std::string number(piece);
            out[count] = number.empty() ? 0.0f : std::strtof(number.c_str(), nullptr);
        }
        ++count;
        if (end == std::string_view::npos) {
            break;
        }
        at = end + 1;
    }
    return count;
}

} // namespace

int32_t hotSpotFromName(std::string_view name) {
    for (int32_t i = 0; i < 9; ++i) {
        if (name == kHotSpotNames[i]) {
            return i;
        }
    }
    return HS_MID;
}

const char* hotSpotName(int32_t code) {
    return code >= 0 && code < 9 ? kHotSpotNames[code] : kHotSpotNames[HS_MID];
}

bool readTransform(std::string_view text, TS_TRANSFORM3& out) {
    float n[12] = {};
    // Resetting to the default would clear the parent, which is not part of the text, so it is put
    // back afterwards.
    const TS_TRANSFORM3* parent = out.parent;
    if (splitNumbers(text, n, 12) < 12) {
        out = TS_TRANSFORM3{};
        out.parent = parent;
        return false;
    }
    out.position = {n[0], n[1], n[2]};
    out.hotSpot = {n[3], n[4], n[5]};
    out.rotation = {n[6], n[7], n[8]};
    out.scale = {n[9], n[10], n[11]};
    return true;
}

bool readColor(std::string_view text, TS_COLOR& inOut) {
    float n[4] = {};
    if (splitNumbers(text, n, 4) < 4) {
        return false;
    }
    uint32_t channel[4];
    for (int i = 0; i < 4; ++i) {
        // Out-of-range channels are held to a byte rather than spilling into their neighbours.
        float v = n[i];
        // The negated test also sends NaN to 0, and the limits come before the cast because
        // converting an out-of-range float is undefined. Fractions are cut off: 127.9 gives 127.
        channel[i] = !(v > 0.0f) ? 0u : v >= 255.0f ? 255u : static_cast<uint32_t>(v);
    }
    inOut = TS_COLOR::fromChannels(channel[0], channel[1], channel[2], channel[3]);
    return true;
}

bool readPoint(std::string_view text, float& x, float& y) {
    float n[2] = {};
    if (splitNumbers(text, n, 2) < 2) {
        return false;
    }
    x = n[0];
    y = n[1];
    return true;
}

TS_COLOR readHexColor(std::string_view text) {
    size_t at = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        at = 2;
    }
    uint32_t value = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        // Each digit moves the earlier ones up by four bits, so of more than eight digits only the
        // last eight remain. Text without any digit gives 0.
        value = value << 4 | digit;
    }
    return TS_COLOR(value);
}

bool readXmlBool(const char* text) {
    if (text == nullptr) {
        return false;
    }
    // strchr also finds the terminating zero, so empty text needs the second test to count as
    // false.
    return std::strchr("1tTyY", text[0]) != nullptr && text[0] != '\0';
}

std::string writeTransform(const TS_TRANSFORM3& t) {
    char text[256];
    // The order is the one readTransform expects. %g keeps six significant digits, so finer detail
    // is lost on a round trip.
    std::snprintf(text, sizeof text, "%g %g %g %g %g %g %g %g %g %g %g %g", t.position.x,
                  t.position.y, t.position.z, t.hotSpot.x, t.hotSpot.y, t.hotSpot.z, t.rotation.x,
                  t.rotation.y, t.rotation.z, t.scale.x, t.scale.y, t.scale.z);
    return text;
}

std::string writeColor(TS_COLOR color) {
    char text[32];
    // Alpha comes first, as readColor expects.
    std::snprintf(text, sizeof text, "%u %u %u %u", color.a(), color.r(), color.g(), color.b());
    return text;
}

} // namespace TAM
