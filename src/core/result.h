// Result<T>: a value, or a bilingual error that names what was wrong.
// Rule violations and bad input return one of these; no exception is used.
#pragma once
#include <cassert>
#include <optional>
#include <string>
#include <utility>

#include "core/text.h"

namespace vaskel {

struct Error {
  Text text;
  const std::string& message() const { return text.current(); }
};

inline Error makeError(std::string fr, std::string en) { return Error{Text{std::move(fr), std::move(en)}}; }

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
  Result(Error error) : error_(std::move(error)) {}  // NOLINT
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { assert(ok()); return *value_; }
  T& value() & { assert(ok()); return *value_; }
  T&& value() && { assert(ok()); return std::move(*value_); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  const Error& error() const { assert(!ok()); return *error_; }

 private:
  std::optional<T> value_;
  std::optional<Error> error_;
};

// For operations that only succeed or fail.
struct Unit {};
using Status = Result<Unit>;
inline Status okStatus() { return Unit{}; }

}  // namespace vaskel
