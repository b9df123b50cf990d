/*
 * Installs a new headless platform before a case and uninstalls it afterwards, clearing the shared
 * service callbacks both times so that none carries over.
 */
#include "tests/support/headless_fixture.h"

#include "engine/service/delegate.h"

#include <memory>

namespace testing_support {

void HeadlessTest::SetUp() {
    auto platform = std::make_unique<TAM::platform::HeadlessPlatform>();
    // Ownership moves to install(), so a plain pointer is kept for the accessors.
    platform_ = platform.get();
    TAM::platform::install(std::move(platform));
    TAM::serviceCallbacks().clearAll();
}

void HeadlessTest::TearDown() {
    TAM::serviceCallbacks().clearAll();
    TAM::platform::uninstall();
    platform_ = nullptr;
}

} // namespace testing_support
