#pragma once
// gDelegate: a callback kept as data, and the service's process-wide callback slots.
#include <cstdint>
#include <memory>
#include <string>

namespace TAM {

class gDelegate {
public:
    using Function = int32_t (*)(int32_t);
    // The argument is only 32 bits wide and cannot carry a pointer, so a delegate that reaches
    // an object keeps the object's pointer itself and hands it to a function of this kind
    // (gMember in engine/service/member.h makes such delegates from member functions).
    using ContextFunction = int32_t (*)(void* context, int32_t);

    gDelegate() = default;
    explicit gDelegate(Function function, int32_t defaultArgument = 0, std::string name = {})
        : defaultArgument_(defaultArgument), name_(std::move(name)), function_(function) {}
    gDelegate(void* context, ContextFunction function, int32_t defaultArgument = 0,
              std::string name = {})
        : defaultArgument_(defaultArgument), name_(std::move(name)), context_(context),
          contextFunction_(function) {}

    // Calls the function with the argument, or with the default argument when it is 0.
    // A delegate without a function answers 0.
    int32_t invoke(int32_t argument = 0) const {
        int32_t value = argument != 0 ? argument : defaultArgument_;
        if (contextFunction_ != nullptr) {
            return contextFunction_(context_, value);
        }
        if (function_ == nullptr) {
            return 0;
        }
        return function_(value);
    }

    int32_t defaultArgument() const { return defaultArgument_; }
    const std::string& name() const { return name_; }
    Function function() const { return function_; }
    void* context() const { return context_; }
    ContextFunction contextFunction() const { return contextFunction_; }
    bool empty() const { return function_ == nullptr && contextFunction_ == nullptr; }

private:
    int32_t defaultArgument_ = 0;
    std::string name_;
    Function function_ = nullptr;
    void* context_ = nullptr;
    ContextFunction contextFunction_ = nullptr;
};

// A slot holding at most one delegate; invoking an empty slot answers -108.
class gDelegateSlot {
public:
    void set(std::unique_ptr<gDelegate> delegate) { delegate_ = std::move(delegate); }
    void set(gDelegate::Function function, int32_t defaultArgument = 0) {
        delegate_ = std::make_unique<gDelegate>(function, defaultArgument);
    }
    void clear() { delegate_.reset(); }
    bool empty() const { return delegate_ == nullptr; }
    gDelegate* get() const { return delegate_.get(); }
    int32_t invoke(int32_t argument = 0) const {
        return delegate_ ? delegate_->invoke(argument) : -108;
    }

private:
    std::unique_ptr<gDelegate> delegate_;
};

// The service's callback slots (process-wide).
struct ServiceCallbacks {
    gDelegateSlot onMain;
    gDelegateSlot onInit;
    gDelegateSlot onStart;
    gDelegateSlot onUpdate;
    gDelegateSlot onRender;
    gDelegateSlot onShutdown;
    gDelegateSlot onQuitRequest;
    gDelegateSlot onFocusGained;
    gDelegateSlot onFocusLost;
    // The window went down to the task bar.
    gDelegateSlot onMinimized;
    gDelegateSlot onKeyDown;
    gDelegateSlot onKeyUp;
    gDelegateSlot onMouseMove;
    gDelegateSlot onError;

    // Empties every slot (tests start each case from a clean service).
    void clearAll();
};

ServiceCallbacks& serviceCallbacks();

} // namespace TAM
