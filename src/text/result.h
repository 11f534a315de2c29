#pragma once

// The one shape of the core's fallible calls: a value, or a failure with a
// reason from the caller's own enum, the system's errno where there is one,
// and a detail (a line number, a name) that the message may quote. A small
// stand-in for C++23's std::expected, which GCC 12's library does not have.

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace mirevo {

template <class Reason>
struct Failure {
    Reason reason{};
    int sys_errno = 0;   // 0 when no system call failed
    std::string detail;  // what the message names, in UTF-8; may be empty

    bool operator==(const Failure&) const = default;
};

template <class Reason>
Failure<Reason> fail(Reason reason, int sys_errno = 0, std::string detail = {}) {
    return Failure<Reason>{reason, sys_errno, std::move(detail)};
}

// Holds a T (std::monostate for calls that return nothing) or a failure: a
// Failure<Reason>, or `Why`, a Failure<Reason> that tells more (where a file
// was looked for, say).
template <class T, class Reason, class Why = Failure<Reason>>
class [[nodiscard]] Result final {
    static_assert(std::is_base_of_v<Failure<Reason>, Why>);

public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Why failure) : state_(std::in_place_index<1>, std::move(failure)) {}
    // A plain failure where `Why` tells more: what it adds stays empty.
    template <class W = Why, class = std::enable_if_t<!std::is_same_v<W, Failure<Reason>>>>
    Result(Failure<Reason> failure) : state_(std::in_place_index<1>, Why(std::move(failure))) {}
    template <class U = T, class = std::enable_if_t<std::is_same_v<U, std::monostate>>>
    Result() : state_(std::in_place_index<0>) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Why& error() const {
        assert(!has_value());
        return std::get<1>(state_);
    }
    Reason reason() const { return error().reason; }

private:
    std::variant<T, Why> state_;
};

// For calls that succeed with nothing to return.
template <class Reason, class Why = Failure<Reason>>
using Status = Result<std::monostate, Reason, Why>;

}  // namespace mirevo
