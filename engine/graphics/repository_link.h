#pragma once
// How sprites and fonts reach the repository: shared textures and XML documents by use count.
// Without a repository (tools, some tests) textures are the default and documents are none.
#include "engine/graphics/texture.h"

#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace TAM::repository_link {

// One use of the named texture; the default texture when it cannot be had.
TS_TEXTURE* getTexture(const std::string& name);
// Gives one use back; the default texture and none are ignored.
void releaseTexture(TS_TEXTURE* texture);
// One use of the parsed document, or none.
pugi::xml_document* getXml(const std::string& name);
void releaseXml(pugi::xml_document* document);

} // namespace TAM::repository_link
