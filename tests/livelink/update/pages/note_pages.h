#pragma once
// The page-update tests' application and pages: a compiled application with one colour, a compiled note
// page bound to a small model, a page that is not a markup page, and a shell with a given number of items.

#include <memory>
#include <string>

#include "platform/rtti/rtti.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/views/text_views.h"

namespace tests::update {

namespace ui = platform::ui;
namespace rtti = platform::rtti;

inline constexpr const char* kModule = "Tests.Update";

class NoteApp : public ui::Application {
  PLATFORM_RTTI_OBJECT(NoteApp)
 public:
  NoteApp() { BuildLayout(); }
  void BuildLayout();
  void LoadLayoutAtRunTime();
};

// What the note page shows from its binding context.
class NoteModel final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(NoteModel)
 public:
  explicit NoteModel(std::string note = {}) : note_(std::move(note)) {}
  const std::string& note() const { return note_; }

 private:
  std::string note_;
};

class NotePage : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(NotePage)
 public:
  NotePage() { BuildLayout(); }
  explicit NotePage(std::shared_ptr<NoteModel> model) : NotePage() { set_binding_context(std::move(model)); }

  void BuildLayout();
  void LoadLayoutAtRunTime();

  std::shared_ptr<NotePage> Root;
  std::shared_ptr<ui::Label> Caption;

  // What the handlers saw, on this page object.
  int counts = 0;
  int saves = 0;
  void OnCountClicked(const rtti::ObjectPtr& sender, const std::shared_ptr<ui::EventArgs>& args);
  void OnSaveClicked(const rtti::ObjectPtr& sender, const std::shared_ptr<ui::EventArgs>& args);
  // The hook the update runs after each rebuild of the page (registered as "OnAfterReload").
  int reloads = 0;
  void count_reload() { ++reloads; }
};

// A compiled page that only the provider tests build.
class LabelPage : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(LabelPage)
 public:
  LabelPage() { BuildLayout(); }
  void BuildLayout();
  void LoadLayoutAtRunTime();
  std::shared_ptr<ui::Label> Caption;
};

// A page built in code, with no markup of its own and no parameterless constructor that look-ups see.
class PlainPage : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(PlainPage)
 public:
  PlainPage();
};

// A shell of `ItemCount` items, each a shell content titled "Item N".
class NoteShell : public ui::Shell {
  PLATFORM_RTTI_OBJECT(NoteShell)
 public:
  NoteShell();
  static inline int item_count_ = 3;
};

}  // namespace tests::update
