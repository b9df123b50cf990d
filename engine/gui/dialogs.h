#pragma once
// The ready-made windows: G_WINDOW_SIMPLE (no commands), G_WINDOW_CONFIRM (yes or no) and
// G_WINDOW_EDITBOX (one line of text whose OK button is enabled only while a check supplied by
// the caller accepts the text).
#include "engine/gui/window.h"

#include <string>

namespace TAM {

class TC_GUI_BUTTON5;
class TC_GUI_LINEBOX;
class TC_GUI_WLABEL;

class G_WINDOW_SIMPLE : public G_WINDOW {
public:
    using G_WINDOW::G_WINDOW;
    void onCommand(int32_t) override {}
};

class G_WINDOW_CONFIRM : public G_WINDOW {
public:
    // Button ids of its layouts.
    enum : int32_t { YES = 3, NO = 4, CLOSE = 5 };
    using AnswerCallback = void (*)(void* context, bool yes);

    using G_WINDOW::G_WINDOW;
    void onCommand(int32_t id) override;

    // Kept after the window closed, until replaced.
    void setAnswerCallback(void* context, AnswerCallback callback) {
        answerContext_ = context;
        answerCallback_ = callback;
    }

private:
    void* answerContext_ = nullptr;
    AnswerCallback answerCallback_ = nullptr;
};

class G_WINDOW_EDITBOX : public G_WINDOW {
public:
    // Widget ids of its layouts.
    enum : int32_t { TEXT_BOX = 2, OK = 3, CANCEL = 4, ERROR_LABEL = 5 };
    using ResultCallback = void (*)(void* context, bool ok, const std::u16string& text);
    using Validator = bool (*)(void* context, const std::u16string& text);

    // Characters the box never takes: blanks and punctuation that names and files avoid.
    static const std::u16string kDenied;

    explicit G_WINDOW_EDITBOX(const pugi::xml_node& element);

    int32_t keyUp(int32_t key) override;
    void onShowBegin() override;
    void onShown() override;
    void onCommand(int32_t id) override;

    void setResultCallback(ResultCallback callback, void* context) {
        resultCallback_ = callback;
        resultContext_ = context;
    }
    // The characters the text box refuses (kDenied unless set).
    void setDenied(const std::u16string& characters);
    void setValidator(Validator validator, void* context) {
        validator_ = validator;
        validatorContext_ = context;
    }
    void setMaxLength(int32_t characters);
    std::u16string text() const;

    TC_GUI_LINEBOX* textBox() const { return textBox_; }
    TC_GUI_BUTTON5* okButton() const { return okButton_; }
    TC_GUI_WLABEL* errorLabel() const { return errorLabel_; }
    TS_COLOR textColor() const { return textColor_; }
    TS_COLOR errorColor() const { return errorColor_; }

private:
    void setValid(bool valid);

    TC_GUI_LINEBOX* textBox_ = nullptr;
    TC_GUI_BUTTON5* okButton_ = nullptr;
    TC_GUI_WLABEL* errorLabel_ = nullptr;
    TS_COLOR textColor_{0xFFFFFFFFu};
    TS_COLOR errorColor_{0xFFFF0000u};
    void* resultContext_ = nullptr;
    void* validatorContext_ = nullptr;
    ResultCallback resultCallback_ = nullptr;
    Validator validator_ = nullptr;
};

} // namespace TAM
