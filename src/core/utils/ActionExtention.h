#pragma once
// Calling callbacks that may be empty. Main thread only.

#include <functional>
#include <utility>

namespace Extensions {

class ActionExtention {
public:
    ActionExtention() = delete;

    // Calls `action` when it is set; an empty one does nothing.
    static void SafeInvoke(const std::function<void()>& action) {
        if (action) action();
    }
    template <class T, class U>
    static void SafeInvoke(const std::function<void(T)>& action, U&& argument) {
        if (action) action(std::forward<U>(argument));
    }
};

}  // namespace Extensions
