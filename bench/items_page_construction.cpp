// One construction of the item list page with 20 records, built, bound and laid out on a phone's screen,
// for counting its instructions: the first construction warms up (types resolved, resources looked up
// once), the second is the one to count.
//   valgrind --tool=callgrind --toggle-collect='*measured_construction*'
//   build/bench/bench/items_page_construction

#include <memory>

#include "bench/items_page_setup.h"
#include "items/pages/items_page.h"
#include "platform/ui/layout_pass/layout_pass.h"

namespace varrowick::bench {

std::shared_ptr<ItemsPage> construct(const ItemListPtr& records) {
  auto page = std::make_shared<ItemsPage>();
  page->view_model()->SetItems(std::make_shared<ItemCollection>(*records));
  platform::ui::lay_out(*page, {375, 667});
  return page;
}

__attribute__((noipa)) std::shared_ptr<ItemsPage> warm_up_construction(const ItemListPtr& records) {
  return construct(records);
}

__attribute__((noipa)) std::shared_ptr<ItemsPage> measured_construction(const ItemListPtr& records) {
  return construct(records);
}

}  // namespace varrowick::bench

int main() {
  using namespace varrowick::bench;
  BenchApp::get();
  auto records = make_records(20);
  auto warm = warm_up_construction(records);
  auto measured = measured_construction(records);
  return measured->ItemList->cells().empty() ? 1 : 0;
}
