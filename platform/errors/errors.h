#pragma once
// The failure kinds that the platform layers and the system share. Each may carry an inner failure
// (std::nested_exception): construct it inside a catch block to wrap the failure being handled.

#include <exception>
#include <stdexcept>
#include <string>

namespace platform {

// A value is not of the kind asked for.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation does not fit the object's current state or its arguments.
class InvalidOperationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A required argument was none.
class ArgumentNullError : public std::invalid_argument {
 public:
  explicit ArgumentNullError(const std::string& argument)
      : std::invalid_argument("value cannot be none: " + argument), argument_(argument) {}
  const std::string& argument() const noexcept { return argument_; }

 private:
  std::string argument_;
};

// A key was not found.
class KeyNotFoundError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// A member looked up by name does not exist.
class MissingMemberError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The wrapper around a failure thrown inside a method or constructor invoked by name. The invoked
// member's own failure is its nested (inner) failure.
class TargetInvocationError : public std::runtime_error, public std::nested_exception {
 public:
  // Only inside a catch block: wraps the failure being handled.
  TargetInvocationError() : std::runtime_error("a method invoked by name failed") {}
};

// The inner failure of `error`, or null when it wraps none.
inline std::exception_ptr inner_failure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::nested_exception& nested) {
    return nested.nested_ptr();
  } catch (...) {
    return nullptr;
  }
}

// The message of a failure ("unknown failure" for one that is no std::exception).
inline std::string failure_message(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace platform
