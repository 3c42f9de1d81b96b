/*
 * Puts the item list page on a headless screen, pumps the main loop until a condition holds, and
 * finds labels and icons in the element tree for tests to read and tap.
 */
#include "tests/items/item_pages_fixture.h"

#include "platform/ui/views/image_and_box.h"
#include "platform/ui/views/text_views.h"

namespace varrowick::testing {

namespace ui = platform::ui;

std::vector<std::string> label_texts(const ui::Element& element) {
  std::vector<std::string> texts;
  // A std::function, because a lambda held in auto cannot call itself by name.
  std::function<void(const ui::Element&)> visit = [&](const ui::Element& e) {
    if (auto* label = dynamic_cast<const ui::Label*>(&e)) {
      texts.push_back(label->text());
    }
    for (const auto& child : e.logical_children()) {
      visit(*child);
    }
  };
  visit(element);
  return texts;
}

ItemPagesFixture::ItemPagesFixture() {
  server_.reset();
  app_ = std::make_shared<App>();
}

std::shared_ptr<ItemsPage> ItemPagesFixture::show_items_page() {
  auto page = std::make_shared<ItemsPage>();
  screen_.show(std::make_shared<ui::NavigationPage>(page));
  return page;
}

bool ItemPagesFixture::run_until(const std::function<bool()>& done) {
  return loop_.run_until(done, std::chrono::seconds(60));
}

bool ItemPagesFixture::tap_icon(const std::string& name) {
  auto* icon = screen_.find<ui::Image>([&](const ui::Image& image) {
    // An image may have no source yet. For "plus.png" the description to match is
    // "resource:Varrowick/plus.png".
    return image.source() && image.source()->describe() == "resource:Varrowick/" + name;
  });
  return icon != nullptr && screen_.tap(*icon);
}

bool ItemPagesFixture::run_until_loaded(const ItemsPage& page) {
  // Tells only that no load is running now, so the load must have begun before the call.
  return run_until([&] { return !page.view_model()->IsWorking(); });
}

}  // namespace varrowick::testing
