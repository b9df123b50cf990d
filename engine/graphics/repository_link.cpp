/*
 * Forwards texture and XML requests to g_repository while one exists; otherwise getters return the
 * default texture or null, and releases do nothing.
 */
#include "engine/graphics/repository_link.h"

#include "engine/graphics/render.h"
#include "engine/resources/repository.h"

namespace TAM::repository_link {

TS_TEXTURE* getTexture(const std::string& name) {
    if (g_repository == nullptr) {
        return defaultTexture();
    }
    return g_repository->getTexture(name);
}

void releaseTexture(TS_TEXTURE* texture) {
    // getTexture may have handed out the default texture without a repository, so it is stopped
    // here.
    if (g_repository != nullptr && texture != nullptr && texture != defaultTexture()) {
        g_repository->releaseTexture(texture);
    }
}

pugi::xml_document* getXml(const std::string& name) {
    return g_repository != nullptr ? g_repository->getXml(name) : nullptr;
}

void releaseXml(pugi::xml_document* document) {
    if (g_repository != nullptr && document != nullptr) {
        g_repository->release(document);
    }
}

} // namespace TAM::repository_link
