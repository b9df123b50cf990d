/*
 * Stores device calls as a packed byte stream, plays them back, and compares two streams to find
 * which parts of the screen changed. The recording methods append an opcode and its operands, and
 * Reader takes them out in the same order, so the writers, operandSize, readDraw and the replay
 * switch must agree on each layout. damageAgainst walks two streams in step, projects changed
 * draws to pixels and reduces their boxes to a short list. replayWithin limits drawing to one
 * rectangle by building a narrowed copy of the stream and replaying that.
 */
#include "engine/graphics/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TAM {

using platform::Matrix4;
using platform::PixelRect;
using platform::Primitive;
using platform::Vertex;

// Grows this box to the bounds of both, so (0, 0, 10, 10) with (5, 5, 20, 8) gives (0, 0, 20, 10).
// Empty boxes are handled first because their coordinates must not take part in the minimum and
// maximum.
void TS_DAMAGE::add(const TS_DAMAGE& other) {
    if (other.empty()) {
        return;
    }
    if (empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

// Drops the commands but keeps the vector's capacity, so recording again can reuse the memory.
// Byte offsets returned earlier by replay no longer apply after this.
void TC_FRAME_RECORD::restart() {
    bytes_.clear();
}

// Appends raw bytes with no padding, so a value may start at any address and has to be read back
// through memcpy. A size of 0 adds nothing, which lets draw pass null indices with a count of 0.
void TC_FRAME_RECORD::put(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

void TC_FRAME_RECORD::setBaseState() {
    put(Op::BaseState);
}

void TC_FRAME_RECORD::clear(uint32_t argb) {
    put(Op::Clear);
    put(argb);
}

void TC_FRAME_RECORD::bindTexture(platform::TextureId texture) {
    put(Op::Bind);
    put(texture);
}

void TC_FRAME_RECORD::setBlend(bool enabled, bool additive) {
    put(Op::Blend);
    // Both flags share one byte: bit 0 is enabled, bit 1 is additive, so both set gives 3. replay
    // unpacks the same bits.
    put(static_cast<uint8_t>((enabled ? 1 : 0) | (additive ? 2 : 0)));
}

void TC_FRAME_RECORD::setFilter(platform::Filter filter) {
    put(Op::Filter);
    put(filter);
}

void TC_FRAME_RECORD::setDepthTest(bool enabled) {
    put(Op::Depth);
    put(static_cast<uint8_t>(enabled ? 1 : 0));
}

void TC_FRAME_RECORD::setLighting(bool enabled) {
    put(Op::Lighting);
    put(static_cast<uint8_t>(enabled ? 1 : 0));
}

void TC_FRAME_RECORD::setWrap(bool repeatU, bool repeatV) {
    put(Op::Wrap);
    // Packed like the blend flags: bit 0 repeats along U, bit 1 along V.
    put(static_cast<uint8_t>((repeatU ? 1 : 0) | (repeatV ? 2 : 0)));
}

void TC_FRAME_RECORD::setAntialias(bool enabled) {
    put(Op::Antialias);
    put(static_cast<uint8_t>(enabled ? 1 : 0));
}

void TC_FRAME_RECORD::setTransform(platform::TransformKind kind, const Matrix4& matrix) {
    put(Op::Transform);
    put(kind);
    put(matrix);
}

void TC_FRAME_RECORD::setScissor(const PixelRect& rect) {
    put(Op::Scissor);
    put(rect);
}

// Copies the vertices and indices into the stream, so the caller's arrays may change or go away
// once this returns. The counts are written before the data because readDraw needs them to find
// where each array ends.
void TC_FRAME_RECORD::draw(Primitive primitive, const Vertex* vertices, int vertexCount,
                           const uint16_t* indices, int indexCount) {
    // A draw that cannot be stored whole is left out entirely, before the opcode is written, so no
    // partial command ends up in the stream.
    if (vertices == nullptr || vertexCount <= 0 || (indexCount > 0 && indices == nullptr)) {
        return;
    }
    // A negative count means no indices; it is held to 0 before it is used as a size.
    indexCount = std::max(indexCount, 0);
    put(Op::Draw);
    put(primitive);
    put(static_cast<int32_t>(vertexCount));
    put(static_cast<int32_t>(indexCount));
    put(vertices, sizeof(Vertex) * static_cast<size_t>(vertexCount));
    put(indices, sizeof(uint16_t) * static_cast<size_t>(indexCount));
}

namespace {

// Reads one command at a time; the record was written by the same program, so it is whole.
struct Reader {
    const uint8_t* p;
    const uint8_t* end;
    // Copies the value out because p may not be aligned for T, then steps past it. There is no
    // bounds check: the caller must ask for the types in the order they were written and test
    // done() only between commands.
    template <typename T> T get() {
        T value;
        std::memcpy(&value, p, sizeof value);
        p += sizeof value;
        return value;
    }
    bool done() const { return p >= end; }
};

// A draw seen in place: the two pointers lead into the record's bytes, so a view is valid only
// while that record is unchanged.
struct DrawView {
    Primitive primitive = Primitive::Triangles;
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    const uint8_t* vertices = nullptr; // unaligned: read through memcpy
    const uint8_t* indices = nullptr;
};

// Decodes the operands of a draw, whose opcode is already consumed, and leaves the reader at the
// next command. Callers that only want to skip a draw use it for that step.
DrawView readDraw(Reader& r) {
    DrawView d;
    d.primitive = r.get<Primitive>();
    d.vertexCount = r.get<int32_t>();
    d.indexCount = r.get<int32_t>();
    d.vertices = r.p;
    r.p += sizeof(Vertex) * static_cast<size_t>(d.vertexCount);
    d.indices = r.p;
    r.p += sizeof(uint16_t) * static_cast<size_t>(d.indexCount);
    return d;
}

// The size of a command's operands, after its opcode (draws excepted).
size_t operandSize(uint8_t op) {
    switch (op) {
    case 0: // BaseState
        return 0;
    case 1: // Clear
        return sizeof(uint32_t);
    case 2: // Bind
        return sizeof(platform::TextureId);
    case 3: // Blend
    case 5: // Depth
    case 6: // Lighting
    case 7: // Wrap
    case 8: // Antialias
        return 1;
    case 4: // Filter
        return sizeof(platform::Filter);
    case 9: // Transform
        return sizeof(platform::TransformKind) + sizeof(Matrix4);
    case 10: // Scissor
        return sizeof(PixelRect);
    case 12: // ClearWithin
        return sizeof(uint32_t) + sizeof(PixelRect);
    default:
        return 0;
    }
}

// Projects vertices onto back-buffer pixels and gathers their bounds.
struct Projector {
    // clip is the product of the other three and goes stale when one of them is set, so update()
    // must follow each change.
    Matrix4 world, view, projection, clip;
    int32_t width = 0, height = 0;
    // Stays set once raised, so a single such point among the projected vertices turns the whole
    // comparison into a full redraw.
    bool behind = false; // a point at or behind the eye: its bounds cannot be told

    // The order suits addVertex, which multiplies a row vector by the matrix with the translation
    // in m[12] to m[14]: world first, then view, then projection.
    void update() { clip = multiply(multiply(world, view), projection); }

    // Adds one vertex to the box as a small square of pixels around its projected place. With a
    // width of 1024 and cx / cw of 0, px is 512 and the square spans 510 to 514.
    void addVertex(const uint8_t* at, TS_DAMAGE& box) {
        Vertex v;
        std::memcpy(&v, at, sizeof v);
        const float* m = clip.m;
        const float cx = v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12];
        const float cy = v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13];
        const float cw = v.x * m[3] + v.y * m[7] + v.z * m[11] + m[15];
        // Written as a negated comparison so that a cw that is not a number is caught too.
        // Dividing by a tiny or negative cw would put the point in a meaningless place.
        if (!(cw > 1e-6f) || !std::isfinite(cx) || !std::isfinite(cy)) {
            behind = true;
            return;
        }
        const float px = (cx / cw + 1.0f) * 0.5f * static_cast<float>(width);
        // Clip space points up and pixel rows count down, so the sign is turned: cy / cw of 1
        // gives row 0 and -1 gives the full height.
        const float py = (1.0f - cy / cw) * 0.5f * static_cast<float>(height);
        // Two pixels of margin: linear filtering and antialiased edges reach past the vertices
        // (a hundredth of a pixel is rounding, not coverage).
        const float x = std::clamp(px, -1e6f, 1e6f);
        // Points far off screen are held to a million pixels because converting a float outside
        // the range of int32_t is undefined.
        const float y = std::clamp(py, -1e6f, 1e6f);
        TS_DAMAGE p{static_cast<int32_t>(std::floor(x + 0.01f)) - 2,
                    static_cast<int32_t>(std::floor(y + 0.01f)) - 2,
                    static_cast<int32_t>(std::ceil(x - 0.01f)) + 2,
                    static_cast<int32_t>(std::ceil(y - 0.01f)) + 2};
        box.add(p);
    }

    // Takes every stored vertex, whether or not an index uses it, so the box may be larger than
    // what is drawn but not smaller.
    TS_DAMAGE boundsOf(const DrawView& d) {
        TS_DAMAGE box;
        for (int32_t i = 0; i < d.vertexCount; ++i) {
            addVertex(d.vertices + sizeof(Vertex) * static_cast<size_t>(i), box);
        }
        return box;
    }
};

uint16_t indexAt(const DrawView& d, int32_t i) {
    uint16_t value;
    std::memcpy(&value, d.indices + sizeof(uint16_t) * static_cast<size_t>(i), sizeof value);
    return value;
}

// The damage between two draws of equal shape: triangle by triangle where the indices agree,
// else the bounds of both draws.
void compareDraws(const DrawView& now, const DrawView& was, Projector& projector,
                  std::vector<TS_DAMAGE>& boxes) {
    const size_t vertexBytes = sizeof(Vertex) * static_cast<size_t>(now.vertexCount);
    const size_t indexBytes = sizeof(uint16_t) * static_cast<size_t>(now.indexCount);
    // Byte equality is enough to prove that nothing changed, and such a draw costs no projection.
    if (std::memcmp(now.vertices, was.vertices, vertexBytes) == 0 &&
        std::memcmp(now.indices, was.indices, indexBytes) == 0) {
        return;
    }
    const bool sameIndices = std::memcmp(now.indices, was.indices, indexBytes) == 0;
    // Only separate triangles over the same indices can be paired one to one; other primitives or
    // a changed index list fall back to both whole bounds.
    if (now.primitive != Primitive::Triangles || !sameIndices) {
        boxes.push_back(projector.boundsOf(now));
        boxes.push_back(projector.boundsOf(was));
        return;
    }
    // An index past the vertices counts as changed and returns before memcmp could read beyond the
    // stored array. The box loop further down leaves such corners out.
    auto differs = [&](int32_t v) {
        if (v >= now.vertexCount) {
            return true;
        }
        const size_t at = sizeof(Vertex) * static_cast<size_t>(v);
        return std::memcmp(now.vertices + at, was.vertices + at, sizeof(Vertex)) != 0;
    };
    // Without indices the vertices themselves are the corners, three in a row to a triangle.
    const int32_t corners = now.indexCount > 0 ? now.indexCount : now.vertexCount;
    // One or two corners left over at the end form no triangle: with 7 corners t takes 0 and 3
    // only. For a quad indexed 0, 1, 2, 0, 2, 3 whose vertex 3 moved, the first triangle is
    // skipped and the second adds its old and new box.
    for (int32_t t = 0; t + 2 < corners; t += 3) {
        int32_t v[3];
        for (int c = 0; c < 3; ++c) {
            v[c] = now.indexCount > 0 ? indexAt(now, t + c) : t + c;
        }
        if (!differs(v[0]) && !differs(v[1]) && !differs(v[2])) {
            continue;
        }
        // The triangle where it was and where it is: apart, so that a card flying far damages
        // two small places rather than the band between them.
        TS_DAMAGE oldBox;
        TS_DAMAGE newBox;
        for (int c = 0; c < 3; ++c) {
            if (v[c] < now.vertexCount) {
                const size_t at = sizeof(Vertex) * static_cast<size_t>(v[c]);
                projector.addVertex(now.vertices + at, newBox);
                projector.addVertex(was.vertices + at, oldBox);
            }
        }
        boxes.push_back(oldBox);
        boxes.push_back(newBox);
    }
}

// The comparisons include equality, so boxes that merely share an edge count: x from 0 to 10 and x
// from 10 to 20 are joined.
bool overlap(const TS_DAMAGE& a, const TS_DAMAGE& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

TS_DAMAGE unionOf(TS_DAMAGE a, const TS_DAMAGE& b) {
    a.add(b);
    return a;
}

// Joins boxes that overlap or touch, then the pairs whose union adds least, until at most
// `most` are left.
std::vector<TS_DAMAGE> reduce(std::vector<TS_DAMAGE> boxes, size_t most) {
    std::erase_if(boxes, [](const TS_DAMAGE& b) { return b.empty(); });
    // The scan starts over after each join, because the grown box may now reach boxes it was
    // already tested against. Each join removes one box, so the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                if (overlap(boxes[i], boxes[j])) {
                    boxes[i].add(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
    // No two boxes overlap at this point, so the area added by a union is not negative and -1 can
    // stand for no pair tried yet.
    while (boxes.size() > most) {
        size_t bi = 0;
        size_t bj = 1;
        int64_t least = -1;
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const int64_t added =
                    unionOf(boxes[i], boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (least < 0 || added < least) {
                    least = added;
                    bi = i;
                    bj = j;
                }
            }
        }
        boxes[bi].add(boxes[bj]);
        // bj is greater than bi, so erasing it does not shift the box that was just enlarged.
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
        // A join can make two boxes overlap: they are counted once.
        const size_t count = boxes.size();
        // Passing the current count as the limit makes the inner call join overlaps only; it never
        // enters this loop, so the recursion is one level deep.
        boxes = reduce(std::move(boxes), count);
    }
    return boxes;
}

} // namespace

// The sum counts no pixel twice for rectangles that came from reduce, since it leaves none that
// overlap.
int64_t TC_FRAME_RECORD::Damage::area() const {
    int64_t sum = 0;
    for (const TS_DAMAGE& r : rects) {
        sum += r.area();
    }
    return sum;
}

// Both streams must hold the same commands in the same order for a partial result. Any mismatch in
// structure, placement or clearing answers the whole back buffer with full set. Two equal streams
// give no rectangles at all.
TC_FRAME_RECORD::Damage TC_FRAME_RECORD::damageAgainst(const TC_FRAME_RECORD& before,
                                                       int32_t backWidth,
                                                       int32_t backHeight) const {
    Damage result;
    const TS_DAMAGE whole{0, 0, backWidth, backHeight};
    Reader now{bytes_.data(), bytes_.data() + bytes_.size()};
    Reader was{before.bytes_.data(), before.bytes_.data() + before.bytes_.size()};
    Projector projector;
    projector.width = backWidth;
    projector.height = backHeight;
    // Gives clip a value from the initial matrices, for draws recorded before any transform.
    projector.update();
    std::vector<TS_DAMAGE> boxes;
    // Settings (texture, blend, filter, ...) that differ between the frames: every draw made
    // under them is damaged, old and new, until the two agree again.
    uint32_t differing = 0;
    // One bit for each opcode in differing marks a setting whose value is not the same in both
    // frames. If one frame binds another texture, the bind bit is set and identical draws after it
    // are still damaged, until a later bind agrees and clears the bit.
    while (!now.done() && !was.done()) {
        const auto op = now.get<uint8_t>();
        if (was.get<uint8_t>() != op) {
            result.full = true;
            break;
        }
        if (op == static_cast<uint8_t>(Op::Draw)) {
            // Both draws are read before anything is decided, so the two readers stay in step
            // whichever branch is taken.
            DrawView a = readDraw(now);
            DrawView b = readDraw(was);
            if (differing != 0 || a.primitive != b.primitive || a.vertexCount != b.vertexCount ||
                a.indexCount != b.indexCount) {
                // A draw that grew or shrank, or drew otherwise: its old and new bounds.
                boxes.push_back(projector.boundsOf(a));
                boxes.push_back(projector.boundsOf(b));
            } else {
                compareDraws(a, b, projector, boxes);
            }
            continue;
        }
        const size_t size = operandSize(op);
        const bool same = std::memcmp(now.p, was.p, size) == 0;
        const auto kind = static_cast<Op>(op);
        if (kind == Op::Transform || kind == Op::Scissor || kind == Op::Clear ||
            kind == Op::BaseState) {
            // What places or clears the picture: the frames cannot be matched otherwise.
            if (!same) {
                result.full = true;
                break;
            }
            if (kind == Op::BaseState) {
                // Both frames return to the base state here, so differences in earlier settings no
                // longer count.
                differing = 0;
            }
        } else if (same) {
            differing &= ~(1u << op);
        } else {
            differing |= 1u << op;
        }
        // Reached only when both frames hold the same matrix, so one projector serves the old and
        // the new draws alike. A separate reader is used because the shared step below moves both
        // streams past the operands.
        if (kind == Op::Transform) {
            Reader r{now.p, now.p + size};
            const auto which = r.get<platform::TransformKind>();
            const auto matrix = r.get<Matrix4>();
            switch (which) {
            case platform::TransformKind::World:
                projector.world = matrix;
                break;
            case platform::TransformKind::View:
                projector.view = matrix;
                break;
            case platform::TransformKind::Projection:
                projector.projection = matrix;
                break;
            }
            projector.update();
        }
        now.p += size;
        was.p += size;
    }
    // Commands left in one stream mean that a frame has more to draw than the other. This test
    // also covers the breaks above, which leave the readers partway.
    if (!now.done() || !was.done() || projector.behind) {
        result.full = true;
    }
    if (result.full) {
        result.rect = whole;
        result.rects = {whole};
        return result;
    }
    // Within the back buffer.
    for (TS_DAMAGE& box : boxes) {
        // Clamping comes before reduce so that joins are weighed by visible pixels, not by margins
        // or parts lying off screen.
        box.x0 = std::max(box.x0, 0);
        box.y0 = std::max(box.y0, 0);
        box.x1 = std::min(box.x1, backWidth);
        box.y1 = std::min(box.y1, backHeight);
    }
    result.rects = reduce(std::move(boxes), kMostRects);
    // rect is the single box around all the rectangles, for use where one area is wanted instead
    // of the list.
    for (const TS_DAMAGE& r : result.rects) {
        result.rect.add(r);
    }
    return result;
}

// Plays the commands from a byte offset to the end and answers the stream's size. That value can
// be passed as the next from, to play only what was appended since; from must fall on the start of
// a command.
size_t TC_FRAME_RECORD::replay(platform::IGraphicsDevice& device, size_t from) const {
    Reader r{bytes_.data() + from, bytes_.data() + bytes_.size()};
    while (!r.done()) {
        switch (static_cast<Op>(r.get<uint8_t>())) {
        case Op::BaseState:
            device.setBaseState();
            break;
        case Op::Clear:
            device.clear(r.get<uint32_t>());
            break;
        case Op::Bind:
            device.bindTexture(r.get<platform::TextureId>());
            break;
        case Op::Blend: {
            const auto bits = r.get<uint8_t>();
            device.setBlend((bits & 1) != 0, (bits & 2) != 0);
            break;
        }
        case Op::Filter:
            device.setFilter(r.get<platform::Filter>());
            break;
        case Op::Depth:
            device.setDepthTest(r.get<uint8_t>() != 0);
            break;
        case Op::Lighting:
            device.setLighting(r.get<uint8_t>() != 0);
            break;
        case Op::Wrap: {
            const auto bits = r.get<uint8_t>();
            device.setWrap((bits & 1) != 0, (bits & 2) != 0);
            break;
        }
        case Op::Antialias:
            device.setAntialias(r.get<uint8_t>() != 0);
            break;
        case Op::Transform: {
            // Read into a local first: the order in which call arguments are evaluated is not
            // fixed, and two reads in one call could take the operands in the wrong order.
            const auto kind = r.get<platform::TransformKind>();
            device.setTransform(kind, r.get<Matrix4>());
            break;
        }
        case Op::Scissor:
            device.setScissor(r.get<PixelRect>());
            break;
        case Op::ClearWithin: {
            const auto argb = r.get<uint32_t>();
            device.clearWithin(argb, r.get<PixelRect>());
            break;
        }
        case Op::Draw: {
            DrawView d = readDraw(r);
            // The device reads whole vertices; the record keeps them unaligned.
            thread_local std::vector<Vertex> vertices;
            // Kept for the thread between draws, so their memory is reused once they have grown to
            // the largest draw.
            thread_local std::vector<uint16_t> indices;
            vertices.resize(static_cast<size_t>(d.vertexCount));
            indices.resize(static_cast<size_t>(d.indexCount));
            std::memcpy(vertices.data(), d.vertices, vertices.size() * sizeof(Vertex));
            std::memcpy(indices.data(), d.indices, indices.size() * sizeof(uint16_t));
            device.draw(d.primitive, vertices.data(), d.vertexCount,
                        d.indexCount > 0 ? indices.data() : nullptr, d.indexCount);
            break;
        }
        }
    }
    return bytes_.size();
}

// Replays the frame so that its scissored drawing and its clears touch only the given rectangle.
// The record itself is unchanged; the work is done on a copy.
void TC_FRAME_RECORD::replayWithin(platform::IGraphicsDevice& device, const TS_DAMAGE& rect) const {
    const PixelRect within{rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0};
    // Intersects a recorded scissor with the rectangle. A scissor at (100, 100) of 200 by 200 and
    // a rectangle at (250, 50) of 100 by 100 give (250, 100) of 50 by 50. An empty scissor means
    // no limit, so the rectangle itself takes its place.
    auto narrowed = [&](const PixelRect& s) {
        if (s.width <= 0 || s.height <= 0) {
            return within;
        }
        const int x0 = std::max(s.x, within.x);
        const int y0 = std::max(s.y, within.y);
        const int x1 = std::min(s.x + s.width, within.x + within.width);
        const int y1 = std::min(s.y + s.height, within.y + within.height);
        // Nothing in common: a pixel off the back buffer, so that the draws draw nothing (an
        // empty rectangle would lift the scissor).
        if (x1 <= x0 || y1 <= y0) {
            return PixelRect{-16, -16, 1, 1};
        }
        return PixelRect{x0, y0, x1 - x0, y1 - y0};
    };
    // A copy of the frame with every scissor narrowed and the clear kept to the rectangle.
    TC_FRAME_RECORD copy;
    copy.bytes_.reserve(bytes_.size() + 64);
    // Comes first so that draws recorded before any scissor command are limited too.
    copy.setScissor(within);
    Reader r{bytes_.data(), bytes_.data() + bytes_.size()};
    while (!r.done()) {
        // Remembers where the command starts, opcode included, so that one that needs no change
        // can be copied as a single run of bytes.
        const uint8_t* start = r.p;
        const auto op = r.get<uint8_t>();
        if (op == static_cast<uint8_t>(Op::Draw)) {
            // The result is not needed; the call only moves the reader past the vertices and
            // indices.
            readDraw(r);
        } else if (op == static_cast<uint8_t>(Op::Scissor)) {
            copy.setScissor(narrowed(r.get<PixelRect>()));
            continue;
        } else if (op == static_cast<uint8_t>(Op::Clear)) {
            // The clear becomes a different command with the rectangle as an extra operand,
            // written in the order replay reads it: colour, then rectangle. The continue keeps the
            // original from being copied as well.
            copy.put(Op::ClearWithin);
            copy.put(r.get<uint32_t>());
            copy.put(within);
            continue;
        } else {
            r.p += operandSize(op);
        }
        copy.put(start, static_cast<size_t>(r.p - start));
    }
    copy.replay(device);
}

} // namespace TAM
