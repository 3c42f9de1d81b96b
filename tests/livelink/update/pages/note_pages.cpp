/*
 * Gives the test pages their click handlers and code-built content, and registers the types with
 * the run-time type system. Registration ties strings to members, so markup and the update code
 * can find types, constructors, fields and handlers by name; a renamed member must keep its
 * string.
 */
#include "tests/livelink/update/pages/note_pages.h"

#include "platform/rtti/builder.h"
#include "platform/ui/shell/shell_items.h"

namespace tests::update {

void NotePage::OnCountClicked(const rtti::ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  // Counted per page object, so a test can tell whether the page it kept received the tap or
  // another instance did.
  ++counts;
}

void NotePage::OnSaveClicked(const rtti::ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  ++saves;
}

PlainPage::PlainPage() {
  auto label = std::make_shared<ui::Label>();
  label->set_text("Plain");
  set_content(label);
}

NoteShell::NoteShell() {
  // The static count is read at each construction, so a test can change it between two shells:
  // with 2, a fresh shell has "Item 1" and "Item 2" and no index 2.
  for (int i = 1; i <= item_count_; ++i) {
    auto content = std::make_shared<ui::ShellContent>();
    content->set_title("Item " + std::to_string(i));
    content->set_content(std::make_shared<PlainPage>());
    items().add(ui::ShellItem::from(content));
  }
}

PLATFORM_RTTI_REGISTER(NoteApp, "Tests.Update.NoteApp", kModule) {
  type.base<ui::Application>()
      .constructor()
      .method("BuildLayout", &NoteApp::BuildLayout)
      .method("LoadLayoutAtRunTime", &NoteApp::LoadLayoutAtRunTime);
}

PLATFORM_RTTI_REGISTER(NoteModel, "Tests.Update.NoteModel", kModule) {
  type.property("Note", &NoteModel::note);
}

// The hook is looked up as "OnAfterReload", although the method behind it is count_reload.
PLATFORM_RTTI_REGISTER(NotePage, "Tests.Update.NotePage", kModule) {
  type.base<ui::ContentPage>()
      .constructor()
      .constructor_with<std::shared_ptr<NoteModel>>()
      .field("Root", &NotePage::Root)
      .field("Caption", &NotePage::Caption)
      .method("BuildLayout", &NotePage::BuildLayout)
      .method("LoadLayoutAtRunTime", &NotePage::LoadLayoutAtRunTime)
      .method("OnCountClicked", &NotePage::OnCountClicked)
      .method("OnSaveClicked", &NotePage::OnSaveClicked)
      .method("OnAfterReload", &NotePage::count_reload);
}

PLATFORM_RTTI_REGISTER(LabelPage, "Tests.Update.LabelPage", kModule) {
  type.base<ui::ContentPage>()
      .constructor()
      .field("Caption", &LabelPage::Caption)
      .method("BuildLayout", &LabelPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &LabelPage::LoadLayoutAtRunTime);
}

// No constructor is registered, so look-ups find none even though C++ code can build the page
// directly.
PLATFORM_RTTI_REGISTER(PlainPage, "Tests.Update.PlainPage", kModule) {
  type.base<ui::ContentPage>();
}

PLATFORM_RTTI_REGISTER(NoteShell, "Tests.Update.NoteShell", kModule) {
  type.base<ui::Shell>().constructor();
}

}  // namespace tests::update
