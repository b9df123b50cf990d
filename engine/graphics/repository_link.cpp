#include "engine/graphics/repository_link.h"

#include "engine/graphics/render.h"

namespace TAM::repository_link {

// The repository arrives with its own subsystem; until then every texture is the default.
TS_TEXTURE* getTexture(const std::string& /*name*/) {
    return defaultTexture();
}

void releaseTexture(TS_TEXTURE* /*texture*/) {}

pugi::xml_document* getXml(const std::string& /*name*/) {
    return nullptr;
}

void releaseXml(pugi::xml_document* /*document*/) {}

} // namespace TAM::repository_link
