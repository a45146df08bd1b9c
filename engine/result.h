// Result<T>: a value or one human-readable error line naming what failed and why.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace eng {

template <class T>
class Result {
  public:
    Result(T v) : value_(std::move(v)) {}
    static Result fail(std::string why) {
        Result r;
        r.error_ = std::move(why);
        return r;
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    const std::string& error() const { return error_; }

  private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// For operations that give nothing back but may fail.
struct Status {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static Status fail(std::string why) { return Status{std::move(why)}; }
};

}  // namespace eng
