#pragma once
// Runs the real service (headless window, real OpenAL Soft device) for audio tests: the frame
// loop and the sound thread run as in the game, the loop's clock follows the wall clock.
#include "engine/service/game_service.h"
#include "tests/support/headless_fixture.h"

#include <functional>
#include <string>

namespace audio_support {

class ServiceAudioTest : public testing_support::HeadlessTest {
protected:
    // Once per process, before any OpenAL call: a temporary folder that becomes the start
    // folder (its "Resources" the repository's root) and the OpenAL configuration in it.
    static void prepareProcess(const std::function<std::string(const std::string&)>& config);
    static const std::string& folder();

    void SetUp() override;
    void TearDown() override;

    // Runs the frame loop until `frame` answers false or `seconds` of wall time went by;
    // false on the time-out.
    bool runLoop(const std::function<bool()>& frame, double seconds);
    // Seconds since the loop started.
    double loopSeconds() const;

    TAM::TC_GAME* service = nullptr;
};

} // namespace audio_support
