#include "livelink/start/page_attached_property.h"

#include <algorithm>

#include "core/views/shared_values.h"
#include "livelink/start/link_log.h"
#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/ui/services/device.h"

namespace varrowick::livelink {

using platform::ui::BindableObject;
using platform::ui::BindableProperty;

PageAttachedProperty::LinkStarter PageAttachedProperty::StartLink = nullptr;
std::shared_ptr<PeerLinkService> PageAttachedProperty::startedLink_;

const std::shared_ptr<BindableProperty> PageAttachedProperty::LiveLinkSettingProperty =
    BindableProperty::create_attached<std::string, PageAttachedProperty>(
        std::string(PropertyName), std::string(),
        BindableProperty::Options().with_mode(platform::ui::BindingMode::OneWay).with_changed(&OnChanged));

void PageAttachedProperty::Set(BindableObject& bindable, std::string value) {
  bindable.set_value(LiveLinkSettingProperty, std::move(value));
}

std::string PageAttachedProperty::Get(const BindableObject& bindable) {
  return bindable.get<std::string>(*LiveLinkSettingProperty);
}

void PageAttachedProperty::OnChanged(BindableObject&, const platform::rtti::Value&,
                                     const platform::rtti::Value&) {
  try {
    const std::string platform = platform::ui::Device::runtime_platform();
    const bool known =
        std::find(KnownPlatformNames.begin(), KnownPlatformNames.end(), platform) != KnownPlatformNames.end();
    if (known && !startedLink_ && StartLink != nullptr) {
      startedLink_ = StartLink();
    }
  } catch (...) {
    LinkLog::Report(std::current_exception(), LinkLogLevel::Error);
    throw;
  }
}

namespace {

BindableObject& Required(const std::shared_ptr<BindableObject>& bindable) {
  if (!bindable) {
    throw platform::ArgumentNullError("bindable");
  }
  return *bindable;
}

}  // namespace

PLATFORM_RTTI_REGISTER(PageAttachedProperty, "Varrowick.PageAttachedProperty", "Varrowick") {
  type.static_field("LiveLinkSettingProperty", &PageAttachedProperty::LiveLinkSettingProperty)
      .static_method("GetLiveLinkSetting",
                     [](std::shared_ptr<BindableObject> bindable) {
                       return PageAttachedProperty::Get(Required(bindable));
                     })
      .static_method("SetLiveLinkSetting", [](std::shared_ptr<BindableObject> bindable, std::string value) {
        PageAttachedProperty::Set(Required(bindable), std::move(value));
      });
}

}  // namespace varrowick::livelink
