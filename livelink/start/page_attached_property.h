#pragma once
// The attached property whose setting starts the live page-update link: the application object sets it
// once while its resources are built, and its change callback starts the link when the program runs as
// one of the platforms the link knows.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/bindable/bindable_object.h"

namespace varrowick::livelink {

class PeerLinkService;

class PageAttachedProperty final : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(PageAttachedProperty)
 public:
  // The property's name; whoever copies bindable values from page to page leaves this one out.
  static constexpr std::string_view kPropertyName = "LiveLinkSetting";
  // A text, empty by default, one-way; its change callback is OnChanged.
  static const std::shared_ptr<platform::ui::BindableProperty> LiveLinkSettingProperty;

  static void Set(platform::ui::BindableObject& bindable, std::string value);
  // InvalidCastError when the stored value is not a text.
  static std::string Get(const platform::ui::BindableObject& bindable);

  // Starts the link once, when the running platform's name is one of KnownPlatformNames; its arguments
  // are not used. An error is reported to LinkLog and thrown on to the setter's caller.
  static void OnChanged(platform::ui::BindableObject& bindable, const platform::rtti::Value& old_value,
                        const platform::rtti::Value& new_value);

  // Makes the process's link service, which starts it. The link service installs it when its library
  // loads; until then nothing starts.
  using LinkStarter = std::shared_ptr<PeerLinkService> (*)();
  static LinkStarter start_link_;

  // The started link service; empty until the link starts.
  static const std::shared_ptr<PeerLinkService>& started_link() { return started_link_; }
  // Forgets the started link (a test starting afresh).
  static void forget_started_link() { started_link_.reset(); }

 private:
  static std::shared_ptr<PeerLinkService> started_link_;
};

}  // namespace varrowick::livelink
