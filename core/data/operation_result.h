#pragma once
// A result wrapper: a message and a code (0 means success), and in OperationResult<T> also a value.
// OperationResult<> is the plain wrapper; OperationResult<T> derives from it.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace varrowick {

template <class T = void>
class OperationResult;

template <>
class OperationResult<void> {
 public:
  OperationResult() = default;
  OperationResult(std::optional<std::string> message, std::int32_t code)
      : Message(std::move(message)), Code(code) {}

  bool Succeeded() const { return Code == 0; }

  template <class T>
  static OperationResult<T> FromValue(T value) {
    return OperationResult<T>(std::move(value));
  }
  template <class T>
  static OperationResult<T> FromCode(std::optional<std::string> message, std::int32_t code) {
    return OperationResult<T>(std::move(message), code);
  }
  static OperationResult FromCode(std::optional<std::string> message, std::int32_t code) {
    return OperationResult(std::move(message), code);
  }

  std::optional<std::string> Message;
  std::int32_t Code = 0;
};

template <class T>
class OperationResult : public OperationResult<void> {
 public:
  OperationResult() = default;
  explicit OperationResult(T value) : Value(std::move(value)) {}
  OperationResult(std::optional<std::string> message, std::int32_t code)
      : OperationResult<void>(std::move(message), code) {}

  T Value{};
};

}  // namespace varrowick
