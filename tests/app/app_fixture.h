#pragma once
// What every application test starts from: empty preferences and data folders of its own, the running
// platform iOS, no item store registration and no markup provider, stand-ins for the pages of other libraries
// that the program does not hold; the live link's start is counted instead of started, with what the
// application held at that moment.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "livelink/start/page_attached_property.h"
#include "platform/markup/markup_loader.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/services/dependency_service.h"
#include "platform/ui/services/device.h"
#include "tests/app/stand_in_pages.h"
#include "tests/support/temporary_xdg_folders.h"

namespace varrowick::testing {

// The application as the link's start found it.
struct SeenAtLinkStart {
  int resource_count = -1;
  bool had_main_page = false;
};

class AppFixture : public ::testing::Test {
 protected:
  AppFixture() {
    provide_stand_in_pages();
    link_starts().clear();
    platform::ui::Device::set_runtime_platform(std::string(platform::ui::Device::iOS));
    platform::ui::DependencyService::reset();
    livelink::PageAttachedProperty::forget_started_link();
    livelink::PageAttachedProperty::start_link_ = &record_link_start;
  }
  ~AppFixture() override {
    livelink::PageAttachedProperty::start_link_ = nullptr;
    livelink::PageAttachedProperty::forget_started_link();
    platform::markup::MarkupLoader::set_markup_text_provider({});
    platform::ui::DependencyService::reset();
  }

  static std::vector<SeenAtLinkStart>& link_starts() {
    static std::vector<SeenAtLinkStart> seen;
    return seen;
  }

  // Ends the child process of a death test with `code`. The child ends without destructors, so the
  // test's folders are removed here.
  [[noreturn]] void exit_child(int code) const {
    config_.remove();
    data_.remove();
    std::exit(code);
  }

  TemporaryConfigFolder config_;
  TemporaryDataFolder data_;

 private:
  static std::shared_ptr<livelink::PeerLinkService> record_link_start() {
    SeenAtLinkStart seen;
    if (auto* application = platform::ui::Application::current()) {
      seen.resource_count = application->resources()->count();
      seen.had_main_page = application->main_page() != nullptr;
    }
    link_starts().push_back(seen);
    return nullptr;
  }
};

}  // namespace varrowick::testing
