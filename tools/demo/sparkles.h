#pragma once
// Bursts of stars where the player clicks: a pool of particle systems over one star quad, each
// burst started on a few free systems at once so that it fills out within a frame or two.
#include "engine/graphics/mesh.h"
#include "engine/graphics/particles.h"

#include <array>
#include <memory>

namespace demo {

class Sparkles {
public:
    Sparkles() = default;
    Sparkles(const Sparkles&) = delete;
    Sparkles& operator=(const Sparkles&) = delete;
    ~Sparkles() { unload(); }

    // The star texture and the emitter description; false when either is missing.
    bool load();
    void unload();
    // Starts a burst at the point; false when every system is busy.
    bool burst(float x, float y);
    void update();
    void render();

    int32_t alive() const;

private:
    static constexpr int32_t kSystems = 16;
    static constexpr int32_t kPerBurst = 4;
    static constexpr int32_t kParticles = 24;
    static constexpr float kBurstTime = 0.22f;

    TAM::TS_TEXTURE* texture_ = nullptr;
    std::unique_ptr<TAM::TC_QUAD> quad_;
    std::array<TAM::TC_APARTICLE_SYSTEM_S, kSystems> systems_;
};

} // namespace demo
