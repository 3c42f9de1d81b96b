/*
 * Tracks which page is in front, the last modal page or else the main page, and tells pages when
 * they appear or disappear as that changes. Each change updates the stored pages and parent links
 * before it notifies, so a page's handlers find the new state. Until send_start has run, changes
 * are stored without notifying; starting then announces whichever page is in front.
 */
#include "platform/ui/pages/application.h"

#include <algorithm>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/pages/navigation.h"
#include "platform/ui/pages/page.h"

namespace platform::ui {

Application* Application::current_ = nullptr;

Application::Application() {
  current_ = this;
}

Application::~Application() {
  // A later application may have become the current one, and its pointer must survive the end of
  // this one.
  if (current_ == this) {
    current_ = nullptr;
  }
}

void Application::set_main_page(std::shared_ptr<Page> page) {
  if (page == main_page_) {
    return;
  }
  auto old_page = main_page_;
  // Taken before main_page_ is replaced, because front_page() reads that member and would give the
  // new page afterwards.
  auto old_front = front_page();
  main_page_ = std::move(page);
  // The old page may already belong to another parent, and that link must not be cleared.
  if (old_page && old_page->real_parent() == this) {
    old_page->set_parent(nullptr);
  }
  if (main_page_) {
    main_page_->set_parent(this);
  }
  // Beneath a modal page the main page is not in front, so replacing it sends neither
  // notification.
  if (started_ && modal_stack_.empty()) {
    if (old_front) {
      old_front->send_disappearing();
    }
    if (main_page_) {
      main_page_->send_appearing();
    }
  }
  on_property_changed("MainPage");
}

std::shared_ptr<ResourceDictionary> Application::resources() {
  // The dictionary is made on first request and goes through the setter, so a mere read can raise
  // the change of "Resources". own_resources() gives null instead of making one.
  if (!resources_.get()) {
    set_resources(std::make_shared<ResourceDictionary>());
  }
  return resources_.shared();
}

void Application::set_resources(std::shared_ptr<ResourceDictionary> resources) {
  if (resources_.set(std::move(resources))) {
    on_property_changed("Resources");
  }
}

void Application::send_start() {
  if (started_) {
    return;
  }
  // Set ahead of the hook, so a call to send_start from within on_start returns at once.
  started_ = true;
  on_start();
  if (auto front = front_page()) {
    front->send_appearing();
  }
}

void Application::send_sleep() {
  on_sleep();
}

void Application::send_resume() {
  on_resume();
}

std::shared_ptr<Page> Application::front_page() const {
  return modal_stack_.empty() ? main_page_ : modal_stack_.back();
}

tasks::Task<void> Application::push_modal(std::shared_ptr<Page> page, bool) {
  // Comes before any change, so if it throws, the stack and the front page stay as they were.
  ensure_pushable(page);
  auto old_front = front_page();
  modal_stack_.push_back(page);
  page->set_parent(this);
  if (started_) {
    if (old_front) {
      old_front->send_disappearing();
    }
    page->send_appearing();
  }
  co_await next_main_loop_turn();
}

tasks::Task<std::shared_ptr<Page>> Application::pop_modal(bool) {
  if (modal_stack_.empty()) {
    throw InvalidOperationError("no modal page is shown");
  }
  // This copy keeps the page alive once the stack lets go of it, through its notification and on
  // to the caller.
  auto page = modal_stack_.back();
  modal_stack_.pop_back();
  if (page->real_parent() == this) {
    page->set_parent(nullptr);
  }
  if (started_) {
    page->send_disappearing();
    if (auto front = front_page()) {
      front->send_appearing();
    }
  }
  co_await next_main_loop_turn();
  co_return page;
}

std::vector<std::shared_ptr<Element>> Application::logical_children() const {
  std::vector<std::shared_ptr<Element>> out;
  if (main_page_) {
    out.push_back(main_page_);
  }
  out.insert(out.end(), modal_stack_.begin(), modal_stack_.end());
  return out;
}

PLATFORM_UI_REGISTER(Application) {
  type.base<Element>()
      .constructor()
      .static_property(
          "Current",
          []() -> std::shared_ptr<Application> {
            auto* application = Application::current();
            // Gives null for an application that no shared pointer owns yet, as during its own
            // construction.
            return application ? std::static_pointer_cast<Application>(application->weak_from_this().lock())
                               : nullptr;
          },
          [](const std::shared_ptr<Application>& application) {
            Application::set_current(application.get());
          })
      .property("MainPage", &Application::main_page, &Application::set_main_page)
      .property("Resources", &Application::resources, &Application::set_resources)
      .property("ModalStack", &Application::modal_stack)
      .method("SendStart", &Application::send_start)
      .method("SendSleep", &Application::send_sleep)
      .method("SendResume", &Application::send_resume);
}

}  // namespace platform::ui
