/*
 * Defines the attached text property and uses its change callback as the trigger that starts the
 * link. OnChanged checks the platform's name, calls the installed starter and keeps the service it
 * returns in started_link_. The starter has to be installed before the change: a change that finds
 * none starts nothing and is not remembered. The accessors are also registered for calls by name,
 * behind a null check.
 */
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

// Initialised with a constant, so this is done before dynamic initialisers run and cannot
// overwrite a starter installed by one of them.
PageAttachedProperty::LinkStarter PageAttachedProperty::start_link_ = nullptr;
std::shared_ptr<PeerLinkService> PageAttachedProperty::started_link_;

const std::shared_ptr<BindableProperty> PageAttachedProperty::LiveLinkSettingProperty =
    BindableProperty::create_attached<std::string, PageAttachedProperty>(
        std::string(kPropertyName), std::string(),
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
    const bool known = std::find(kKnownPlatformNames.begin(), kKnownPlatformNames.end(), platform) !=
                       kKnownPlatformNames.end();
    // A kept service blocks further starts; a starter that throws leaves started_link_ empty, so
    // the next change tries again.
    if (known && !started_link_ && start_link_ != nullptr) {
      started_link_ = start_link_();
    }
  } catch (...) {
    LinkLog::Report(std::current_exception(), LinkLogLevel::Error);
    throw;
  }
}

namespace {

// Set and Get take references, so a null passed in a call by name has to be refused before it is
// dereferenced.
BindableObject& required(const std::shared_ptr<BindableObject>& bindable) {
  if (!bindable) {
    throw platform::ArgumentNullError("bindable");
  }
  return *bindable;
}

}  // namespace

PLATFORM_RTTI_REGISTER(PageAttachedProperty, "Varrowick.PageAttachedProperty", "Varrowick") {
  type.static_field("LiveLinkSettingProperty", &PageAttachedProperty::LiveLinkSettingProperty)
      .static_method("GetLiveLinkSetting",
                     [](const std::shared_ptr<BindableObject>& bindable) {
                       return PageAttachedProperty::Get(required(bindable));
                     })
      .static_method("SetLiveLinkSetting",
                     [](const std::shared_ptr<BindableObject>& bindable, std::string value) {
                       PageAttachedProperty::Set(required(bindable), std::move(value));
                     });
}

}  // namespace varrowick::livelink
