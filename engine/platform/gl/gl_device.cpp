/*
 * Draws batches of vertices through OpenGL 3.3 core into a window made with SDL, normally by way
 * of an offscreen picture that keeps its content between presents. init must succeed before
 * anything is drawn; after that a frame runs from beginScene through clear or clearWithin and the
 * draws to present. The state setters mostly talk to OpenGL at once, but transforms, lighting and
 * the bound texture are also remembered, and draw turns them into a clip matrix and a choice of
 * shader program. Callers work in back-buffer pixels counted from the top, which applyViewport and
 * setScissor map to the drawable, whose rows OpenGL counts from the bottom.
 */
#include "engine/platform/gl/gl_device.h"

#include "engine/platform/picture_fit.h"
#include "engine/platform/sdl/window_size.h"

#include "engine/platform/platform.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <epoxy/gl.h>
#include <string>

namespace TAM::platform {

namespace {

// The one shader pair, compiled once for each combination of texturing, point sprites and
// lighting that is used: a branch on a uniform costs the software rasteriser on every pixel.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_clip;
out vec4 v_color;
out vec2 v_uv;
void main() {
    gl_Position = u_clip * vec4(a_position, 1.0);
    vec4 color = a_color;
#ifdef LIGHTING
    // One white light shining from the viewer into the picture; normals as given.
    color.rgb *= clamp(dot(a_normal, vec3(0.0, 0.0, 1.0)), 0.0, 1.0);
#endif
    v_color = color;
    v_uv = a_uv;
}
)";

// POINT_SPRITE is tested before TEXTURED because buildProgram defines both for sprites. A sprite
// takes its texture position from gl_PointCoord, which runs across the point, so the vertex's own
// u and v play no part.
const char* const kFragmentShader = R"(
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
#if defined(POINT_SPRITE)
    o_color = texture(u_texture, gl_PointCoord) * v_color;
#elif defined(TEXTURED)
    o_color = texture(u_texture, v_uv) * v_color;
#else
    o_color = v_color;
#endif
}
)";

// Builds one shader and answers its id, or 0 after printing the driver's log. The defines go
// between the version line and the body because GLSL wants #version ahead of everything but
// comments and blank space.
unsigned compile(GLenum kind, const std::string& defines, const char* body) {
    std::string source = "#version 330 core\n" + defines + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        echoToStderr("OpenGL shader", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// OpenGL holds errors until they are asked for. Emptying them before a checked call keeps an
// older, unrelated error from being taken for a failure of that call.
void clearErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Points and point sprites are the same primitive to OpenGL; they differ in the program that
// programIndex picks.
GLenum glPrimitive(Primitive primitive) {
    switch (primitive) {
    case Primitive::Points:
    case Primitive::PointSprites:
        return GL_POINTS;
    case Primitive::Lines:
        return GL_LINES;
    case Primitive::Triangles:
        break;
    }
    return GL_TRIANGLES;
}

} // namespace

// The deletions act on whichever context is current, so this one is made current first, and the
// window must still exist at that point. Programs that were never built have id 0, which
// glDeleteProgram ignores.
GlDevice::~GlDevice() {
    if (context_ == nullptr) {
        return;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    releasePicture();
    glDeleteSamplers(1, &sampler_);
    glDeleteBuffers(1, &streamBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    for (Program& p : programs_) {
        glDeleteProgram(p.id);
    }
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

// Answers 1 on success and -112 when there is no window, no context or too old an OpenGL. The
// order matters: the vertex array is bound before the buffers and attributes it records, and the
// sampler and anisotropy limit are ready before setBaseState uses them.
int GlDevice::init() {
    if (window_ == nullptr) {
        return -112;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (context == nullptr) {
        echoToStderr("OpenGL", SDL_GetError());
        return -112;
    }
    // Stored before the version check, so that the destructor also frees the context of an init
    // that failed later on.
    context_ = context;
    // epoxy gives the version as major times ten plus minor, so 33 is 3.3. Building the first
    // program here makes a driver that cannot compile the shaders fail at start and not at the
    // first draw.
    if (epoxy_gl_version() < 33 || !useProgram(programIndex())) {
        echoToStderr("OpenGL", "OpenGL 3.3 core is needed");
        return -112;
    }
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    // One buffer streams both: each batch's vertices and then its indices.
    glGenBuffers(1, &streamBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    // The index buffer binding is part of the vertex array's state, so this has to follow
    // glBindVertexArray. The array buffer binding is not, but it stays in place for the mapping in
    // draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, nx)));
    // The colour word 0xAARRGGBB lies in memory as B, G, R, A on the machines we build for;
    // GL_BGRA turns that into red, green, blue, alpha.
    glEnableVertexAttribArray(2);
    // OpenGL accepts GL_BGRA here only with normalised values; a byte of 255 reaches the shader as
    // 1.0.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glGenSamplers(1, &sampler_);
    // A sampler bound to a unit overrides the parameters of the texture there, so one filter and
    // wrap setting applies to whatever texture is bound.
    glBindSampler(0, sampler_);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    }
    storeDrawableSize();
    // The back buffer starts as large as the drawable, so the picture is unscaled until resize or
    // reset asks for another size.
    settings_.backBufferWidth = drawableWidth_;
    settings_.backBufferHeight = drawableHeight_;
    SDL_GL_SetSwapInterval(settings_.verticalSync ? 1 : 0);
    setBaseState();
    applyViewport();
    return 1;
}

// Makes the offscreen picture match the drawable. One that already has the right size is left
// alone with its content; otherwise it is replaced and the content is lost. On false there is no
// picture, pictureFbo_ is 0 and drawing goes straight to the window.
bool GlDevice::makePicture() {
    if (pictureFbo_ != 0 && pictureWidth_ == drawableWidth_ && pictureHeight_ == drawableHeight_) {
        return true;
    }
    releasePicture();
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        return false;
    }
    clearErrors();
    glGenFramebuffers(1, &pictureFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    glGenRenderbuffers(1, &pictureColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawableWidth_, drawableHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureColor_);
    // The error check is needed beside the status check because the storage call reports trouble,
    // such as running out of memory, through glGetError.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        releasePicture();
        return false;
    }
    pictureWidth_ = drawableWidth_;
    pictureHeight_ = drawableHeight_;
    // The new picture holds nothing of the old one; the raised number lets that be noticed.
    ++pictureGeneration_;
    glBindFramebuffer(GL_FRAMEBUFFER, intoPicture_ ? pictureFbo_ : 0);
    return true;
}

void GlDevice::attachPictureDepth() {
    // Made on the first draw that tests depth: most scenes never do, and at full screen the
    // buffer is as large as the picture.
    if (pictureFbo_ == 0 || pictureDepth_ != 0) {
        return;
    }
    glGenRenderbuffers(1, &pictureDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pictureWidth_, pictureHeight_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              pictureDepth_);
}

// Falls back to the window and forgets the sizes, so that the next makePicture builds anew.
// intoPicture_ keeps its value: with pictureFbo_ at 0, both of its settings lead to the window.
void GlDevice::releasePicture() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (pictureFbo_ != 0) {
        glDeleteFramebuffers(1, &pictureFbo_);
        glDeleteRenderbuffers(1, &pictureColor_);
        if (pictureDepth_ != 0) {
            glDeleteRenderbuffers(1, &pictureDepth_);
        }
    }
    pictureFbo_ = pictureColor_ = pictureDepth_ = 0;
    pictureWidth_ = pictureHeight_ = 0;
}

void GlDevice::drawIntoPicture(bool kept) {
    intoPicture_ = kept;
    glBindFramebuffer(GL_FRAMEBUFFER, intoPicture_ ? pictureFbo_ : 0);
}

// Copies the picture to the window's back buffer without consuming it, which is what lets the next
// frame redraw a part of it. Source and target rectangles are equal, so GL_NEAREST copies pixel
// for pixel.
void GlDevice::presentPicture() {
    if (pictureFbo_ == 0 || !intoPicture_) {
        return;
    }
    // The scissor limits blits too.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, pictureWidth_, pictureHeight_, 0, 0, pictureWidth_, pictureHeight_,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the picture for reading and drawing again, as later draws and reads expect.
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    setScissor(scissor_);
}

// Numbers the shader variants 0 to 5: untextured 0, textured 1, point sprite 2, and 3 more with
// lighting. A lit, textured sprite is 2 + 3 = 5, while a sprite without a texture counts as
// untextured. buildProgram takes the number apart again, so both must change together.
int GlDevice::programIndex() const {
    int kind = bound_ == 0 ? 0 : pointSprite_ ? 2 : 1;
    return kind + (lighting_ ? 3 : 0);
}

// Decodes the index from programIndex: for 5, the remainder 2 gives sprites and 5 >= 3 gives
// lighting. On success the new program is also the current one.
bool GlDevice::buildProgram(int index) {
    std::string defines;
    if (index % 3 == 1) {
        defines += "#define TEXTURED\n";
    } else if (index % 3 == 2) {
        defines += "#define TEXTURED\n#define POINT_SPRITE\n";
    }
    if (index >= 3) {
        defines += "#define LIGHTING\n";
    }
    unsigned vs = compile(GL_VERTEX_SHADER, defines, kVertexShader);
    unsigned fs = compile(GL_FRAGMENT_SHADER, defines, kFragmentShader);
    if (vs == 0 || fs == 0) {
        // One of the two may be 0, which glDeleteShader ignores.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    Program& p = programs_[index];
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // An attached shader is only marked here; OpenGL frees it once the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    p.clip = glGetUniformLocation(p.id, "u_clip");
    p.clipVersion = 0;
    // glUniform1i writes to the program in use, so the program is selected before its texture is
    // set to unit 0.
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "u_texture"), 0);
    current_ = index;
    return true;
}

// Selects a program, building it on first use. A failed build is remembered, so that a broken
// variant is not compiled again for each draw.
bool GlDevice::useProgram(int index) {
    Program& p = programs_[index];
    if (p.id == 0) {
        if (p.failed || !buildProgram(index)) {
            p.failed = true;
            return false;
        }
    } else if (current_ != index) {
        glUseProgram(p.id);
        current_ = index;
    }
    // Each program has its own copy of the matrix. Comparing versions brings a program up to date
    // when it is next used, even if the matrix changed while another was active, and skips the
    // upload when nothing changed.
    if (p.clipVersion != clipVersion_) {
        glUniformMatrix4fv(p.clip, 1, GL_FALSE, clip_.m);
        p.clipVersion = clipVersion_;
    }
    return true;
}

void GlDevice::resize(int width, int height) {
    settings_.backBufferWidth = width;
    settings_.backBufferHeight = height;
    applyViewport();
}

DeviceStatus GlDevice::status() {
    // An OpenGL context is not lost the way other devices are; without one nothing can draw.
    return context_ != nullptr ? DeviceStatus::Ready : DeviceStatus::Lost;
}

// Takes over new settings in the existing context; textures, programs and buffers stay. Answers
// -110 without a context and 1 otherwise.
int GlDevice::reset(const PresentSettings& settings) {
    if (context_ == nullptr) {
        return -110;
    }
    settings_ = settings;
    SDL_GL_SetSwapInterval(settings_.verticalSync ? 1 : 0);
    applyViewport();
    return 1;
}

void GlDevice::storeDrawableSize() {
    Size size = realDrawableSize(window_);
    drawableWidth_ = size.width;
    drawableHeight_ = size.height;
}

// The steps build on each other: the drawable size decides the picture's size and the fit, and
// setScissor scales with the output_ rectangle computed just before it.
void GlDevice::applyViewport() {
    storeDrawableSize();
    // The kept picture is as large as the drawable. The back buffer's picture is scaled into
    // the largest centred rectangle of the drawable that keeps its aspect; the clear colour
    // fills the rest. The window's pointer mapping uses the same fit.
    makePicture();
    output_ = fitPicture({settings_.backBufferWidth, settings_.backBufferHeight},
                         {drawableWidth_, drawableHeight_});
    // output_ counts y from the top and OpenGL from the bottom, hence the subtraction.
    glViewport(output_.x, drawableHeight_ - output_.y - output_.height, output_.width,
               output_.height);
    setScissor(scissor_);
}

// Sets the state that draws start from, keeping the remembered fields in step with OpenGL. It
// needs sampler_ to exist, since the filter and wrap are stored there.
void GlDevice::setBaseState() {
    glDisable(GL_DEPTH_TEST);
    depthTest_ = false;
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Points are one pixel, the fixed size: a size written by the vertex shader would be one
    // more output for every vertex of every triangle.
    glDisable(GL_PROGRAM_POINT_SIZE);
    glPointSize(1.0f);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_LINE_SMOOTH);
    lighting_ = false;
    setFilter(Filter::Linear);
    setWrap(false, false);
    bindTexture(0);
}

int GlDevice::beginScene() {
    if (context_ == nullptr) {
        return 0;
    }
    // Another context (SDL's own renderer, a tool) may have been made current since.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    glBindFramebuffer(GL_FRAMEBUFFER, intoPicture_ ? pictureFbo_ : 0);
    // The window may have reached its full-screen size only after the last reset. (The
    // driver's own buffers follow a new window size from the next present on.)
    Size now = realDrawableSize(window_);
    // applyViewport can replace the picture and lose its content, so it runs only when the size
    // really changed.
    if (now.width != drawableWidth_ || now.height != drawableHeight_) {
        applyViewport();
    }
    return 1;
}

void GlDevice::clear(uint32_t argb) {
    // The whole window is cleared, bars included. Only the colour: nothing reads depth or
    // stencil until a draw switches the depth test on, and that clears them first.
    glDisable(GL_SCISSOR_TEST);
    // Splits the 0xAARRGGBB word into channels from 0 to 1: 0xFF336699 gives red 0.2, green 0.4,
    // blue 0.6 and alpha 1.
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Marks the depth as stale, which makes the next setDepthTest(true) clear it. If the test is
    // already on, no such call need follow, so the clearing happens here.
    depthCleared_ = false;
    if (depthTest_) {
        clearDepth();
    }
    setScissor(scissor_);
}

// The scissor and the depth mask both limit glClear, so the one is lifted and the other opened
// before it. The scissor is put back afterwards.
void GlDevice::clearDepth() {
    attachPictureDepth();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    depthCleared_ = true;
    setScissor(scissor_);
}

// Clears one rectangle, in back-buffer pixels, and leaves the rest of the kept picture for reuse.
// Without a picture the whole window is cleared, because its back buffer need not hold the last
// frame after a swap.
void GlDevice::clearWithin(uint32_t argb, const PixelRect& rect) {
    if (pictureFbo_ == 0) {
        clear(argb);
        return;
    }
    PixelRect kept = scissor_;
    setScissor(rect);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f,
                 static_cast<float>((argb >> 24) & 0xFF) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    depthCleared_ = false;
    if (depthTest_) {
        // clearDepth is not used here: it lifts the scissor and would wipe the depth outside the
        // rectangle as well.
        attachPictureDepth();
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        depthCleared_ = true;
    }
    setScissor(kept);
}

void GlDevice::present() {
    presentPicture();
    SDL_GL_SwapWindow(window_);
}

// Answers 0 for a size without area or one the driver refuses. The pixels are undefined until an
// upload fills them.
TextureId GlDevice::createTexture(int width, int height) {
    if (width <= 0 || height <= 0) {
        return 0;
    }
    clearErrors();
    GLuint id = 0;
    glGenTextures(1, &id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    // There is just the one level; without this limit OpenGL would count the texture as incomplete
    // under a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        id = 0;
    }
    // The texture that draws expect stays bound.
    glBindTexture(GL_TEXTURE_2D, bound_);
    return id;
}

bool GlDevice::uploadTexture(TextureId texture, int width, int height, const uint32_t* pixels) {
    if (texture == 0 || pixels == nullptr) {
        return false;
    }
    clearErrors();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // BGRA with the reversed packed type reads each pixel as a 0xAARRGGBB word, blue in the lowest
    // byte, whatever the machine's byte order.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    pixels);
    bool ok = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, bound_);
    return ok;
}

// Replaces a part of a texture. A region reaching outside the texture makes OpenGL raise an error
// and change nothing, which comes back as false.
bool GlDevice::uploadTextureRegion(TextureId texture, int x, int y, int width, int height,
                                   const uint32_t* pixels) {
    if (texture == 0 || pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    clearErrors();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    pixels);
    bool ok = glGetError() == GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, bound_);
    return ok;
}

// Core OpenGL 3.3 can read back a part of a texture through a framebuffer, so a temporary one is
// wrapped around it. Just the read binding is touched, and draws keep their target. Rows come out
// in the order they were uploaded, without the flip that readPixels makes.
bool GlDevice::readTextureRegion(TextureId texture, int x, int y, int width, int height,
                                 uint32_t* out) {
    if (texture == 0 || out == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    clearErrors();
    GLuint reader = 0;
    glGenFramebuffers(1, &reader);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, reader);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool ok = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out);
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, intoPicture_ ? pictureFbo_ : 0);
    glDeleteFramebuffers(1, &reader);
    return ok;
}

void GlDevice::releaseTexture(TextureId texture) {
    if (texture == 0) {
        return;
    }
    glDeleteTextures(1, &texture);
    // OpenGL unbinds a deleted texture by itself, but bound_ has to follow: createTexture and the
    // uploads bind it again, and programIndex would go on choosing a textured program.
    if (bound_ == texture) {
        bindTexture(0);
    }
}

// bound_ does more than record the binding: at 0, programIndex picks the untextured program.
void GlDevice::bindTexture(TextureId texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
}

void GlDevice::setBlend(bool enabled, bool additive) {
    if (!enabled) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void GlDevice::setFilter(Filter filter) {
    filter_ = filter;
    GLint gl = filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, gl);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, gl);
    // Anisotropic is linear filtering plus the driver's highest ratio. The other filters put the
    // ratio back to 1, since the sampler would otherwise keep it.
    if (maxAnisotropy_ > 1.0f) {
        glSamplerParameterf(sampler_, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            filter == Filter::Anisotropic ? maxAnisotropy_ : 1.0f);
    }
}

// The first switch-on after a clear also clears the depth, and creates the picture's depth buffer
// if needed. Switching off and on again within a frame keeps the depth drawn so far.
void GlDevice::setDepthTest(bool enabled) {
    depthTest_ = enabled;
    if (enabled) {
        if (!depthCleared_) {
            clearDepth();
        }
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

// Takes effect at the next draw, through programIndex.
void GlDevice::setLighting(bool enabled) {
    lighting_ = enabled;
}

void GlDevice::setWrap(bool repeatU, bool repeatV) {
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, repeatU ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, repeatV ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void GlDevice::setAntialias(bool enabled) {
    if (enabled) {
        glEnable(GL_MULTISAMPLE);
        glEnable(GL_LINE_SMOOTH);
    } else {
        glDisable(GL_MULTISAMPLE);
        glDisable(GL_LINE_SMOOTH);
    }
}

void GlDevice::setTransform(TransformKind kind, const Matrix4& matrix) {
    switch (kind) {
    case TransformKind::World:
        world_ = matrix;
        break;
    case TransformKind::View:
        view_ = matrix;
        break;
    case TransformKind::Projection:
        projection_ = matrix;
        break;
    }
    // The multiplication waits for the next draw, so setting all three matrices costs one update.
    clipDirty_ = true;
}

// Limits drawing to a rectangle in back-buffer pixels; one without area means no limit. The
// unscaled rectangle is remembered, so that applyViewport can map it again after a size change and
// the clears can restore it.
void GlDevice::setScissor(const PixelRect& rect) {
    scissor_ = rect;
    if (rect.width <= 0 || rect.height <= 0 || settings_.backBufferWidth <= 0 ||
        settings_.backBufferHeight <= 0) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Back-buffer pixels to drawable pixels, rounded outwards so that a scaled edge is kept.
    double sx = static_cast<double>(output_.width) / settings_.backBufferWidth;
    double sy = static_cast<double>(output_.height) / settings_.backBufferHeight;
    // For an 800x600 back buffer shown as 1440x1080 at x 240 of a 1920x1080 drawable, the scale is
    // 1.8. A rectangle at 3,3 of size 4x4 then spans 5.4 to 12.6, widened to 5 to 13: left 245,
    // right 253, top 5, bottom 13, and glScissor gets 245, 1080 - 13 = 1067, 8, 8.
    int left = output_.x + static_cast<int>(std::floor(rect.x * sx));
    int right = output_.x + static_cast<int>(std::ceil((rect.x + rect.width) * sx));
    int top = output_.y + static_cast<int>(std::floor(rect.y * sy));
    int bottom = output_.y + static_cast<int>(std::ceil((rect.y + rect.height) * sy));
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, drawableHeight_ - bottom, right - left, bottom - top);
}

void GlDevice::updateClipMatrix() {
    // The projection maps depth to 0..1; OpenGL clips depth to -1..1.
    Matrix4 depthToGl;
    // Depth becomes 2z - w, so after the division by w a depth of 0 lands on -1, 0.25 on -0.5 and
    // 1 on 1.
    depthToGl.m[10] = 2.0f;
    depthToGl.m[14] = -1.0f;
    clip_ = multiply(multiply(multiply(world_, view_), projection_), depthToGl);
    // The new number makes each program's stored version differ, so useProgram uploads the matrix
    // to it when it is next used.
    ++clipVersion_;
    clipDirty_ = false;
}

// Copies one batch into the stream buffer and draws it, with indices when indexCount is positive
// and in vertex order otherwise. A batch that is empty, beyond the capacities or lacking its data
// is dropped without a message.
void GlDevice::draw(Primitive primitive, const Vertex* vertices, int vertexCount,
                    const uint16_t* indices, int indexCount) {
    if (vertices == nullptr || vertexCount <= 0 || vertexCount > kVertexCapacity ||
        indexCount > kIndexCapacity || (indexCount > 0 && indices == nullptr)) {
        return;
    }
    if (clipDirty_) {
        updateClipMatrix();
    }
    // Has to be set before programIndex, which reads it.
    pointSprite_ = primitive == Primitive::PointSprites;
    if (!useProgram(programIndex())) {
        return;
    }
    // Batches are appended behind each other in the one stream buffer, each with a single
    // unsynchronised mapping of its vertices and indices; when one no longer fits, the buffer
    // is orphaned (the driver hands out fresh storage while earlier draws still read the old)
    // and filling starts again at the front.
    const size_t vertexBytes = static_cast<size_t>(vertexCount) * sizeof(Vertex);
    const size_t indexBytes = static_cast<size_t>(std::max(indexCount, 0)) * sizeof(uint16_t);
    // Vertices start on a whole vertex, so that the base vertex finds them.
    size_t start = (streamCursor_ + sizeof(Vertex) - 1) / sizeof(Vertex) * sizeof(Vertex);
    if (start + vertexBytes + indexBytes > kStreamBytes) {
        glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
        start = 0;
    }
    // OpenGL does not wait for earlier draws here. That works because the range lies behind
    // everything written since the buffer was last orphaned; moving the cursor back without
    // orphaning would overwrite data that queued draws may still read.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(start),
                                    static_cast<GLsizeiptr>(vertexBytes + indexBytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT |
                                        GL_MAP_INVALIDATE_RANGE_BIT);
    if (target == nullptr) {
        return;
    }
    std::memcpy(target, vertices, vertexBytes);
    if (indexBytes > 0) {
        std::memcpy(static_cast<char*>(target) + vertexBytes, indices, indexBytes);
    }
    // The buffer must be unmapped before the draw, as OpenGL refuses to draw from a mapped one.
    glUnmapBuffer(GL_ARRAY_BUFFER);
    // The indices count from the batch's own first vertex, and this offset shifts them to its
    // place in the buffer. With 36-byte vertices, a cursor at 150 is rounded up to 180, which is
    // base vertex 5.
    const auto baseVertex = static_cast<GLint>(start / sizeof(Vertex));
    GLenum mode = glPrimitive(primitive);
    if (indexCount > 0) {
        glDrawElementsBaseVertex(mode, indexCount, GL_UNSIGNED_SHORT,
                                 reinterpret_cast<void*>(start + vertexBytes), baseVertex);
    } else {
        glDrawArrays(mode, baseVertex, vertexCount);
    }
    // Moved on only after a draw, so a batch given up earlier takes no room.
    streamCursor_ = start + vertexBytes + indexBytes;
}

// Reads drawable pixels, not back-buffer ones, with y counted from the top; the words are
// 0xAARRGGBB. The result is empty without a context or for a size without area.
std::vector<uint32_t> GlDevice::readPixels(int x, int y, int width, int height) {
    std::vector<uint32_t> out;
    if (context_ == nullptr || width <= 0 || height <= 0) {
        return out;
    }
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    // Reads where the draws went: the kept picture, or else the window's back buffer, which has to
    // be read before present swaps it.
    if (pictureFbo_ != 0 && intoPicture_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // On a drawable 1080 high, 20 rows from y 10 start at OpenGL row 1080 - 10 - 20 = 1050.
    glReadPixels(x, drawableHeight_ - y - height, width, height, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // OpenGL rows run from the bottom; callers count from the top.
    out.resize(rows.size());
    for (int row = 0; row < height; ++row) {
        // With 20 rows, output row 0 comes from source row 19 and row 19 from source row 0.
        const uint32_t* src = rows.data() + static_cast<size_t>(height - 1 - row) * width;
        std::copy(src, src + width, out.data() + static_cast<size_t>(row) * width);
    }
    return out;
}

} // namespace TAM::platform
