/*
 * Checks that a ToolkitScreen makes renderers for shown elements whose type has one registered,
 * and lets go of them with the element. The static kExported ties RecordingRenderer to NoteEntry;
 * ShownNotes then shows a page with one NoteEntry and one plain Entry, and the tests look a
 * renderer up by its element and read what its hooks recorded. Tests that depend on main-thread
 * delivery create a MainLoop before the screen.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "platform/tasks/worker.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/uikit/head/entry_renderer.h"
#include "platform/uikit/head/renderer_registry.h"
#include "platform/uikit/head/toolkit_screen.h"

namespace platform::uikit::head {
namespace {

// An entry kind of its own, so that only it has a renderer here (plain entries have none).
class NoteEntry final : public ui::Entry {
  PLATFORM_RTTI_OBJECT(NoteEntry)
 public:
  // Raises a change notification without touching the store (bindable objects are main-thread objects).
  void announce(const std::string& property_name) { on_property_changed(property_name); }
};
PLATFORM_RTTI_REGISTER(NoteEntry, "Tests.NoteEntry", "Tests") {
  type.base<ui::Entry>().constructor();
}

// Records what reaches the hooks, and on which thread.
class RecordingRenderer final : public EntryRenderer {
 public:
  int elements_set = 0;
  std::vector<std::string> changes;
  std::vector<std::thread::id> change_threads;

 protected:
  // The base hook runs first, so the count goes up only after the base class has dealt with the
  // element.
  void OnElementSet(const ElementChangedEventArgs& args) override {
    EntryRenderer::OnElementSet(args);
    ++elements_set;
  }
  void OnElementPropertyChange(rtti::Object& sender, const ui::PropertyChangedEventArgs& args) override {
    EntryRenderer::OnElementPropertyChange(sender, args);
    // Both vectors grow together, so the same index in each belongs to one notification. Neither
    // is locked: they rely on the hook running on the thread that reads them.
    changes.push_back(args.property_name());
    change_threads.push_back(std::this_thread::get_id());
  }
};
// Constructing this object does the registration, and at namespace scope that happens before the
// tests run.
const ExportRenderer<NoteEntry, RecordingRenderer> kExported;

struct NotePage {
  std::shared_ptr<ui::ContentPage> page = std::make_shared<ui::ContentPage>();
  std::shared_ptr<NoteEntry> note = std::make_shared<NoteEntry>();
  std::shared_ptr<ui::Entry> plain = std::make_shared<ui::Entry>();

  NotePage() {
    auto stack = std::make_shared<ui::StackLayout>();
    // Set before any renderer exists, so a control that shows "Note" got it when the element was
    // set, not through a change.
    note->set_placeholder("Note");
    stack->children().add(note);
    stack->children().add(plain);
    page->set_content(stack);
  }
};

// An application showing a note page on a toolkit screen.
struct ShownNotes {
  std::shared_ptr<ui::Application> application = std::make_shared<ui::Application>();
  NotePage notes;
  // Declared last and so destroyed first, while the application and the page are still alive.
  ToolkitScreen screen;

  ShownNotes() {
    application->set_main_page(notes.page);
    screen.show(application);
  }
  std::shared_ptr<RecordingRenderer> renderer_of(const ui::Element& element) {
    // Null both when the element has no renderer and when its renderer is of another type.
    return std::dynamic_pointer_cast<RecordingRenderer>(screen.renderers().renderer_for(element));
  }
};

TEST(RendererRegistryTest, TheNearestRegisteredTypeDecides) {
  NoteEntry note;
  ui::Entry plain;
  EXPECT_TRUE(std::dynamic_pointer_cast<RecordingRenderer>(RendererRegistry::instance().create_for(note)));
  // A renderer registered for a derived type does not serve its base.
  EXPECT_EQ(RendererRegistry::instance().create_for(plain), nullptr);
}

TEST(ToolkitScreenTest, ShownElementsOfARegisteredTypeGetOneRendererWithItsNativeControl) {
  ShownNotes shown;
  auto renderer = shown.renderer_of(*shown.notes.note);
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->Element(), shown.notes.note);
  EXPECT_EQ(renderer->elements_set, 1);
  ASSERT_TRUE(renderer->control());
  EXPECT_EQ(renderer->control()->placeholder, "Note");
  EXPECT_EQ(shown.screen.renderers().renderer_for(*shown.notes.plain), nullptr);
  // The page, the stack and the plain entry add nothing to the count.
  EXPECT_EQ(shown.screen.renderers().size(), 1u);

  shown.notes.note->set_text("milk");
  EXPECT_EQ(renderer->control()->text, "milk");
  EXPECT_EQ(renderer->changes.back(), "Text");

  // A refresh must keep the existing renderer and not set its element a second time.
  shown.screen.refresh();
  EXPECT_EQ(shown.renderer_of(*shown.notes.note), renderer);
  EXPECT_EQ(renderer->elements_set, 1);
}

TEST(ToolkitScreenTest, AMainPageSetLaterIsRenderedAsSoonAsItIsSet) {
  // The screen refreshes on the main thread: the thread a live loop runs on.
  tasks::MainLoop loop;
  ShownNotes shown;
  NotePage second;
  shown.application->set_main_page(second.page);
  auto renderer = shown.renderer_of(*second.note);
  ASSERT_TRUE(renderer);
  // It was laid out before it got its renderer: the element already has its size.
  EXPECT_GT(renderer->Element()->width(), 0.0);
}

TEST(ToolkitScreenTest, ChangesRaisedOnAWorkerReachTheHookOnTheMainThread) {
  tasks::MainLoop loop;
  ShownNotes shown;
  auto renderer = shown.renderer_of(*shown.notes.note);
  ASSERT_TRUE(renderer);
  // Drops what showing the page recorded, so that the exact comparison below sees only the
  // worker's change.
  renderer->changes.clear();
  renderer->change_threads.clear();

  auto note = shown.notes.note;
  loop.run_until_complete(tasks::run_on_worker([note] { note->announce("Placeholder"); }));
  // The worker's task may be complete before its change has been delivered, so the loop runs on
  // until the hook was called, for five seconds at most.
  loop.run_until([&] { return !renderer->changes.empty(); }, std::chrono::seconds(5));

  // Stops the test if nothing arrived, as front() on an empty vector is undefined.
  ASSERT_EQ(renderer->changes, std::vector<std::string>{"Placeholder"});
  EXPECT_EQ(renderer->change_threads.front(), std::this_thread::get_id());
}

TEST(ToolkitScreenTest, ARendererOutlivedByNothingLetsItsElementGo) {
  auto application = std::make_shared<ui::Application>();
  ToolkitScreen screen;
  std::weak_ptr<NoteEntry> weak_note;
  {
    NotePage shown;
    weak_note = shown.note;
    application->set_main_page(shown.page);
    screen.show(application);
    ASSERT_EQ(screen.renderers().size(), 1u);
    // Replacing the page takes away the application's hold on the old one, and the end of the
    // block takes away the test's. A note still alive after that is held by the screen or a
    // renderer.
    application->set_main_page(std::make_shared<ui::ContentPage>());
  }
  EXPECT_TRUE(weak_note.expired());
  EXPECT_EQ(screen.renderers().size(), 0u);
}

}  // namespace
}  // namespace platform::uikit::head
