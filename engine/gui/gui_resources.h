#pragma once
// The XML documents widgets and windows read through the repository: one counted use while
// held, given back on release or destruction.
#include <pugixml.hpp>

#include <string>

namespace TAM {

class TS_GUI_DOCUMENT {
public:
    TS_GUI_DOCUMENT() = default;
    explicit TS_GUI_DOCUMENT(const std::string& name) { open(name); }
    TS_GUI_DOCUMENT(const TS_GUI_DOCUMENT&) = delete;
    TS_GUI_DOCUMENT& operator=(const TS_GUI_DOCUMENT&) = delete;
    ~TS_GUI_DOCUMENT() { close(); }

    // Takes one use of the named document; false when it cannot be read.
    bool open(const std::string& name);
    void close();

    pugi::xml_document* get() const { return document_; }
    pugi::xml_node root() const {
        return document_ != nullptr ? document_->document_element() : pugi::xml_node();
    }
    explicit operator bool() const { return document_ != nullptr; }

private:
    pugi::xml_document* document_ = nullptr;
};

// Asks the repository to unload whatever no longer has users.
void purgeUnusedResources();

} // namespace TAM
