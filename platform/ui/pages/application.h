#pragma once
// Application: the root of the element tree. It holds the main page, the application's resources (the
// last place resource look-ups search) and the modal pages, and has start, sleep and resume hooks.
// The application constructed last is the current one until it goes away.

#include <memory>
#include <vector>

#include "platform/tasks/task.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/elements/owned_resources.h"

namespace platform::ui {

class Page;

class Application : public Element {
  PLATFORM_RTTI_OBJECT(Application)
 public:
  Application();
  ~Application() override;

  // The current application, or null. Valid during the application's own construction.
  static Application* current() { return current_; }
  static void set_current(Application* application) { current_ = application; }

  std::shared_ptr<Page> main_page() const { return main_page_; }
  // Replaces the main page; once started, the old page disappears and the new one appears.
  void set_main_page(std::shared_ptr<Page> page);

  std::shared_ptr<ResourceDictionary> resources();
  void set_resources(std::shared_ptr<ResourceDictionary> resources);
  ResourceDictionary* own_resources() const override { return resources_.get(); }

  // The head starts the application: the start hook runs and the main page appears.
  void send_start();
  void send_sleep();
  void send_resume();
  bool is_started() const { return started_; }

  // Modal pages over the main page (last is in front).
  const std::vector<std::shared_ptr<Page>>& modal_stack() const { return modal_stack_; }
  tasks::Task<void> push_modal(std::shared_ptr<Page> page, bool animated);
  tasks::Task<std::shared_ptr<Page>> pop_modal(bool animated);

  std::vector<std::shared_ptr<Element>> logical_children() const override;

 protected:
  virtual void on_start() {}
  virtual void on_sleep() {}
  virtual void on_resume() {}

 private:
  // The page in front of everything: the top modal page, else the main page.
  std::shared_ptr<Page> front_page() const;

  static Application* current_;
  std::shared_ptr<Page> main_page_;
  OwnedResources resources_{*this};
  std::vector<std::shared_ptr<Page>> modal_stack_;
  bool started_ = false;
};

}  // namespace platform::ui
