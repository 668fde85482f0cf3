// A test script for one desktop service: while an object lives, calls of the
// service go to its handler instead of the platform (no window opens, no
// program starts). Objects made inside another one's life take over until
// they end. Tag tells the services apart.
#pragma once

#include <functional>
#include <utility>

namespace platform {

template <class Tag, class Signature>
class ScriptHandler;

template <class Tag, class R, class... Args>
class ScriptHandler<Tag, R(Args...)> {
public:
    explicit ScriptHandler(std::function<R(Args...)> handler) : handler_(std::move(handler)), previous_(current_) {
        current_ = this;
    }
    ~ScriptHandler() { current_ = previous_; }
    ScriptHandler(const ScriptHandler&) = delete;
    ScriptHandler& operator=(const ScriptHandler&) = delete;

    // The script in force, or nullptr.
    static const ScriptHandler* Current() { return current_; }
    R operator()(Args... args) const { return handler_(std::forward<Args>(args)...); }

private:
    std::function<R(Args...)> handler_;
    ScriptHandler* previous_;
    static inline ScriptHandler* current_ = nullptr;
};

}  // namespace platform
