#pragma once
// One entry of the side menu: its text, its icon's file name and the page it opens. A selection creates
// a fresh page of TargetType and gives it Title.

#include <cstdint>
#include <string>

#include "platform/rtti/rtti.h"

namespace varrowick {

class MenuEntry : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(MenuEntry)
 public:
  std::int32_t Id() const { return id_; }
  void SetId(std::int32_t value) { id_ = value; }
  const std::string& Title() const { return title_; }
  void SetTitle(std::string value) { title_ = std::move(value); }
  const std::string& Icon() const { return icon_; }
  void SetIcon(std::string value) { icon_ = std::move(value); }
  // A page type with a parameterless constructor; none when the page's module is not part of the
  // program.
  const platform::rtti::Type* TargetType() const { return target_type_; }
  void SetTargetType(const platform::rtti::Type* value) { target_type_ = value; }

 private:
  std::int32_t id_ = 0;
  std::string title_;
  std::string icon_;
  const platform::rtti::Type* target_type_ = nullptr;
};

}  // namespace varrowick
