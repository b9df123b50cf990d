#pragma once
// gMember: binds an object and one of its member functions to the engine's callback kinds, so
// a game object reaches its own state from an event, a service slot or a bot's completion
// without a global to find it by.
//
//   struct Scene : TAM::gListener {
//       void onMatch(sgCard* a, sgCard* b);
//       int32_t onFinished(int32_t code);
//       Scene(TAM::gEventHub& hub) {
//           listen(EVENT_MATCHED, TAM::gMember<&Scene::onMatch>::closure(this));
//           hub.addListener(this);
//       }
//   };
//   TAM::gDelegate done = TAM::gMember<&Scene::onFinished>::delegate(scene);
//   TAM::serviceCallbacks().onRender.set(TAM::gMember<&Game::frame>::newDelegate(game));
//
// The binding holds a plain pointer: whoever keeps a delegate or closure keeps it no longer
// than the object lives (a gListener's own closures end with it, since it leaves its hubs).
#include "engine/core/events.h"
#include "engine/service/delegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace TAM {

namespace member_detail {

template <typename> struct Traits;
template <typename T, typename R, typename... Args> struct Traits<R (T::*)(Args...)> {
    using Object = T;
    using Result = R;
};
template <typename T, typename R, typename... Args> struct Traits<R (T::*)(Args...) const> {
    using Object = const T;
    using Result = R;
};

// The closure kind of a member function: its parameters, whatever it answers.
template <auto Method, typename> struct ClosureOf;
template <auto Method, typename T, typename R, typename... Args>
struct ClosureOf<Method, R (T::*)(Args...)> {
    using Type = gClosure<Args...>;
    static void call(void* context, Args... args) { (static_cast<T*>(context)->*Method)(args...); }
};
template <auto Method, typename T, typename R, typename... Args>
struct ClosureOf<Method, R (T::*)(Args...) const> {
    using Type = gClosure<Args...>;
    static void call(void* context, Args... args) {
        (static_cast<const T*>(context)->*Method)(args...);
    }
};

} // namespace member_detail

template <auto Method> class gMember {
    using MethodType = decltype(Method);
    static_assert(std::is_member_function_pointer_v<MethodType>,
                  "gMember binds a member function: gMember<&Class::function>");
    using Traits = member_detail::Traits<MethodType>;
    using Object = typename Traits::Object;
    using Result = typename Traits::Result;
    using Closure = member_detail::ClosureOf<Method, MethodType>;

    static int32_t callDelegate(void* context, int32_t argument) {
        auto* object = static_cast<Object*>(context);
        if constexpr (std::is_invocable_v<MethodType, Object*, int32_t>) {
            if constexpr (std::is_void_v<Result>) {
                (object->*Method)(argument);
                return 1;
            } else {
                return static_cast<int32_t>((object->*Method)(argument));
            }
        } else {
            if constexpr (std::is_void_v<Result>) {
                (object->*Method)();
                return 1;
            } else {
                return static_cast<int32_t>((object->*Method)());
            }
        }
    }

public:
    // An event closure of the member function's parameter kinds; raise the event with exactly
    // those kinds.
    static typename Closure::Type closure(Object* object) {
        return {const_cast<void*>(static_cast<const void*>(object)), &Closure::call};
    }

    // A callback taking the 32-bit argument (or nothing) and answering its result (1 when the
    // function answers nothing).
    static gDelegate delegate(Object* object, int32_t defaultArgument = 0, std::string name = {}) {
        static_assert(std::is_invocable_v<MethodType, Object*, int32_t> ||
                          std::is_invocable_v<MethodType, Object*>,
                      "a delegate's function takes one 32-bit integer or nothing");
        return gDelegate(const_cast<void*>(static_cast<const void*>(object)), &callDelegate,
                         defaultArgument, std::move(name));
    }
    // The same on the heap, for service slots and widget scripts.
    static std::unique_ptr<gDelegate> newDelegate(Object* object, int32_t defaultArgument = 0,
                                                  std::string name = {}) {
        return std::make_unique<gDelegate>(delegate(object, defaultArgument, std::move(name)));
    }
};

} // namespace TAM
