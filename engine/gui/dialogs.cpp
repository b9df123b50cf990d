/*
 * Two dialog windows hand their outcome to a callback, one a yes or no, the other a line of typed
 * text, and hide themselves afterwards. The text dialog looks up its widgets by id at construction
 * and tests the text on key releases; setValid turns the result into the OK button's state and the
 * error label. A widget that is not found, or is of another type, leaves a null pointer, which the
 * methods check for.
 */
#include "engine/gui/dialogs.h"

#include "engine/gui/button.h"
#include "engine/gui/label.h"
#include "engine/gui/linebox.h"

#include <cstdlib>

namespace TAM {

// -- G_WINDOW_CONFIRM -----------------------------------------------------------------------

void G_WINDOW_CONFIRM::onCommand(int32_t id) {
    if (id != YES && id != NO && id != CLOSE) {
        return;
    }
    if (answerCallback_ != nullptr) {
        // CLOSE counts as NO: the callback gets false for both.
        answerCallback_(answerContext_, id == YES);
    }
    hide(false);
}

// -- G_WINDOW_EDITBOX -----------------------------------------------------------------------

const std::u16string G_WINDOW_EDITBOX::kDenied = u" \\*/.-+=_?&^!@#$%(){}[]|><,`~;:";

namespace {

TS_COLOR readHex(const pugi::xml_attribute& attribute, TS_COLOR fallback) {
    if (!attribute) {
        return fallback;
    }
    // Parsing stops at the first character that is no hexadecimal digit, and the top byte is
    // alpha: FF8000 gives 0x00FF8000, alpha 0. The fallback serves only a missing attribute.
    return TS_COLOR(static_cast<uint32_t>(std::strtoul(attribute.as_string(), nullptr, 16)));
}

} // namespace

G_WINDOW_EDITBOX::G_WINDOW_EDITBOX(const pugi::xml_node& element) : G_WINDOW(element) {
    if (pugi::xml_node settings = element.child("SETTINGS")) {
        textColor_ = readHex(settings.attribute("text_color"), textColor_);
        errorColor_ = readHex(settings.attribute("text_color_error"), errorColor_);
    }
    okButton_ = dynamic_cast<TC_GUI_BUTTON5*>(gui().find(OK));
    textBox_ = dynamic_cast<TC_GUI_LINEBOX*>(gui().find(TEXT_BOX));
    errorLabel_ = dynamic_cast<TC_GUI_WLABEL*>(gui().find(ERROR_LABEL));
    if (textBox_ != nullptr) {
        textBox_->setDenied(kDenied);
    }
}

void G_WINDOW_EDITBOX::setValid(bool valid) {
    if (okButton_ == nullptr) {
        return;
    }
    if (errorLabel_ != nullptr) {
        // Hidden first and shown again below only for refused text that is not empty, so a blank
        // box greys OK without an error.
        errorLabel_->setVisible(false);
    }
    if (valid) {
        okButton_->setNormalState();
    } else {
        okButton_->setDisabledState();
    }
    if (!valid && errorLabel_ != nullptr && textBox_ != nullptr && !textBox_->text().empty()) {
        errorLabel_->setVisible(true);
    }
}

void G_WINDOW_EDITBOX::onShowBegin() {
    if (textBox_ == nullptr) {
        return;
    }
    textBox_->setFontColor(textColor_);
    // Emptied before setValid, which reads the text: an old entry would bring up the error label.
    textBox_->setText(u"");
    setValid(false);
}

void G_WINDOW_EDITBOX::onShown() {
    if (textBox_ != nullptr) {
        textBox_->setFocus(true);
    }
}

int32_t G_WINDOW_EDITBOX::keyUp(int32_t key) {
    // The base class handles the key first, so the isShown() test below keeps a dialog that closed
    // on it from taking the focus.
    int32_t result = G_WINDOW::keyUp(key);
    if (textBox_ == nullptr) {
        return result;
    }
    // The dialog's one text box keeps the keyboard: a click on the refused OK button or
    // beside the box must not leave the typing going nowhere.
    if (!textBox_->focused && isShown()) {
        textBox_->setFocus(true);
    }
    const std::u16string& current = textBox_->text();
    if (current.empty()) {
        setValid(false);
    } else if (validator_ == nullptr) {
        setValid(true);
    } else if (validator_(validatorContext_, current)) {
        setValid(true);
        textBox_->setFontColor(textColor_);
    } else {
        setValid(false);
        textBox_->setFontColor(errorColor_);
    }
    return result;
}

void G_WINDOW_EDITBOX::onCommand(int32_t id) {
    if (id != OK && id != CANCEL) {
        return;
    }
    if (resultCallback_ != nullptr) {
        // CANCEL passes the typed text as well, with false.
        resultCallback_(resultContext_, id == OK, text());
    }
    hide(false);
}

void G_WINDOW_EDITBOX::setDenied(const std::u16string& characters) {
    if (textBox_ != nullptr) {
        textBox_->setDenied(characters);
    }
}

void G_WINDOW_EDITBOX::setMaxLength(int32_t characters) {
    if (textBox_ != nullptr) {
        textBox_->setMaxLength(characters);
    }
}

std::u16string G_WINDOW_EDITBOX::text() const {
    return textBox_ != nullptr ? textBox_->text() : std::u16string();
}

} // namespace TAM
