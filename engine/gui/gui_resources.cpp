/*
 * Borrows XML documents from the repository and gives them back, one at a time per holder, because
 * opening closes the previous one first.
 */
#include "engine/gui/gui_resources.h"

#include "engine/resources/repository.h"

namespace TAM {

bool TS_GUI_DOCUMENT::open(const std::string& name) {
    close();
    if (g_repository != nullptr) {
        document_ = g_repository->getXml(name);
    }
    return document_ != nullptr;
}

void TS_GUI_DOCUMENT::close() {
    // Without a repository the pointer is simply dropped; a second close does nothing.
    if (document_ != nullptr && g_repository != nullptr) {
        g_repository->release(document_);
    }
    document_ = nullptr;
}

void purgeUnusedResources() {
    if (g_repository != nullptr) {
        g_repository->purge();
    }
}

} // namespace TAM
