#pragma once
// OnPlatform<T>: a value that differs by platform (iOS, Android, Windows Phone). Whoever uses it gets the
// value for the running platform (Device::runtime_platform()), or the default when that platform has
// none.

#include <optional>
#include <string_view>

#include "platform/rtti/rtti.h"

namespace platform::ui {

class OnPlatformBase : public rtti::Object {
 public:
  // The value for a platform name ("iOS", "Android", "WinPhone"), or the default.
  virtual rtti::Value value_for(std::string_view platform) const = 0;
  rtti::Value value_for_running_platform() const;
};

// The platform names that per-platform values know.
inline constexpr std::string_view kPlatformIos = "iOS";
inline constexpr std::string_view kPlatformAndroid = "Android";
inline constexpr std::string_view kPlatformWinPhone = "WinPhone";

template <class T>
class OnPlatform : public OnPlatformBase {
  PLATFORM_RTTI_OBJECT(OnPlatform<T>)
 public:
  OnPlatform() = default;
  OnPlatform(T ios, T android, T win_phone) {
    set_ios(std::move(ios));
    set_android(std::move(android));
    set_win_phone(std::move(win_phone));
  }

  const std::optional<T>& ios() const { return ios_; }
  const std::optional<T>& android() const { return android_; }
  const std::optional<T>& win_phone() const { return win_phone_; }
  const T& default_value() const { return default_; }
  // Set when any of the three platforms has been given a value.
  bool has_values() const { return has_values_; }

  void set_ios(T value) { given(ios_, std::move(value)); }
  void set_android(T value) { given(android_, std::move(value)); }
  void set_win_phone(T value) { given(win_phone_, std::move(value)); }
  void set_default_value(T value) { default_ = std::move(value); }

  T get(std::string_view platform) const {
    if (platform == kPlatformIos && ios_) {
      return *ios_;
    }
    if (platform == kPlatformAndroid && android_) {
      return *android_;
    }
    if (platform == kPlatformWinPhone && win_phone_) {
      return *win_phone_;
    }
    return default_;
  }
  T value() const { return value_for_running_platform().template as<T>(); }
  rtti::Value value_for(std::string_view platform) const override { return rtti::Value(get(platform)); }

 private:
  void given(std::optional<T>& slot, T value) {
    slot = std::move(value);
    has_values_ = true;
  }

  std::optional<T> ios_;
  std::optional<T> android_;
  std::optional<T> win_phone_;
  T default_{};
  bool has_values_ = false;
};

}  // namespace platform::ui
