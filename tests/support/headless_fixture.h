#pragma once
// A test fixture that installs a fresh headless platform for each case.
#include "engine/platform/headless/headless_platform.h"

#include <gtest/gtest.h>

namespace testing_support {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TAM::platform::HeadlessPlatform& platform() { return *platform_; }
    TAM::platform::SteppedClock& clock() { return platform_->steppedClock(); }

private:
    TAM::platform::HeadlessPlatform* platform_ = nullptr;
};

} // namespace testing_support
