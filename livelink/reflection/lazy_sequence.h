#pragma once
// A sequence computed while it is walked. Every walk (every begin()) starts over from a fresh cursor, so
// walking it again sees the state of things at that moment.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace varrowick::livelink {

template <class T>
class LazySequence {
 public:
  // Gives the next item, or none at the end.
  using Cursor = std::function<std::optional<T>()>;
  // Begins a walk.
  using Start = std::function<Cursor()>;

  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    explicit Iterator(Cursor cursor) : cursor_(std::make_shared<Cursor>(std::move(cursor))) { advance(); }

    const T& operator*() const { return *current_; }
    const T* operator->() const { return &*current_; }
    Iterator& operator++() {
      advance();
      return *this;
    }
    void operator++(int) { advance(); }
    friend bool operator==(const Iterator& iterator, std::default_sentinel_t) { return !iterator.current_; }

   private:
    void advance() { current_ = (*cursor_)(); }

    std::shared_ptr<Cursor> cursor_;  // shared by copies: they walk on together
    std::optional<T> current_;
  };

  explicit LazySequence(Start start) : start_(std::move(start)) {}

  Iterator begin() const { return Iterator(start_()); }
  std::default_sentinel_t end() const { return {}; }

 private:
  Start start_;
};

}  // namespace varrowick::livelink
