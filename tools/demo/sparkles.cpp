/*
 * Keeps a fixed pool of particle systems that share one additive star quad. A burst starts nothing
 * until load has succeeded; then update moves the systems on and render draws those with live
 * particles. A system is free again once it has stopped and its last particle is gone, with no
 * call to give it back.
 */
#include "tools/demo/sparkles.h"

#include "engine/resources/repository.h"

namespace demo {

using namespace TAM;

bool Sparkles::load() {
    // The quad marks a finished load, so a repeated call costs nothing.
    if (quad_) {
        return true;
    }
    if (g_repository == nullptr) {
        return false;
    }
    pugi::xml_document* description = g_repository->getXml("data/demo particle_star.xml");
    if (description == nullptr) {
        return false;
    }
    TS_PARTICLE_DESC desc;
    readParticleDesc(description->document_element(), desc);
    g_repository->release(description);
    texture_ = g_repository->getTexture("data/share/image/game particle_star.png");
    quad_ = std::make_unique<TC_QUAD>(texture_);
    quad_->setHotSpot(HS_MID);
    // Stars glow over whatever lies below them.
    quad_->state |= RS_ADDITIVE;
    for (TC_APARTICLE_SYSTEM_S& system : systems_) {
        system.init(desc, kParticles);
        system.setQuad(quad_.get());
    }
    return true;
}

void Sparkles::unload() {
    quad_.reset();
    if (texture_ != nullptr && g_repository != nullptr) {
        g_repository->releaseTexture(texture_);
    }
    texture_ = nullptr;
}

bool Sparkles::burst(float x, float y) {
    if (!quad_) {
        return false;
    }
    int32_t started = 0;
    for (TC_APARTICLE_SYSTEM_S& system : systems_) {
        if (started == kPerBurst) {
            break;
        }
        // A stopped system may still have stars in the air, so both tests are needed before it is
        // moved to a new point.
        if (system.state == TC_APARTICLE_SYSTEM::STOPPED && system.alive() == 0) {
            system.setPosition(x, y);
            if (system.start(kBurstTime)) {
                ++started;
            }
        }
    }
    // A partial burst counts: with two systems free, two start and the result is true.
    return started > 0;
}

void Sparkles::update() {
    for (TC_APARTICLE_SYSTEM_S& system : systems_) {
        system.update();
    }
}

void Sparkles::render() {
    for (TC_APARTICLE_SYSTEM_S& system : systems_) {
        if (system.alive() > 0) {
            system.draw();
        }
    }
}

int32_t Sparkles::alive() const {
    int32_t count = 0;
    for (const TC_APARTICLE_SYSTEM_S& system : systems_) {
        count += system.alive();
    }
    return count;
}

} // namespace demo
