/*
 * Records what was drawn where and answers pointer queries by searching backwards, so the latest
 * match wins. A new layer keeps the older regions, which still cover points, but drops the rows,
 * scroll parts and focus chain below it. Query results point into the vectors and hold only until
 * the map is next changed.
 */
#include "platform/uikit/window/hit_map.h"

namespace platform::uikit::window {

void HitMap::clear() {
  regions_.clear();
  rows_.clear();
  scrolls_.clear();
  focus_chain_.clear();
  layer_start_ = 0;
}

// Empty rectangles are dropped, as contains() could never match them.
void HitMap::add(const ui::Rect& rect, HitKind kind, std::weak_ptr<rtti::Object> target, int index) {
  if (rect.width > 0 && rect.height > 0) {
    regions_.push_back(HitRegion{rect, kind, std::move(target), index});
  }
}

void HitMap::add_row(const ui::Rect& rect, std::weak_ptr<rtti::Object> list, int row) {
  if (rect.width > 0 && rect.height > 0) {
    rows_.push_back(RowRegion{rect, std::move(list), row});
  }
}

void HitMap::add_scroll(const ui::Rect& rect, std::weak_ptr<rtti::Object> view) {
  if (rect.width > 0 && rect.height > 0) {
    scrolls_.push_back(ScrollRegion{rect, std::move(view)});
  }
}

void HitMap::begin_layer() {
  // Regions from this index on belong to the new layer; the queries compare positions in the
  // vector with it.
  layer_start_ = regions_.size();
  rows_.clear();
  scrolls_.clear();
  focus_chain_.clear();
}

void HitMap::add_focusable(std::weak_ptr<rtti::Object> element) {
  focus_chain_.push_back(std::move(element));
}

const HitRegion* HitMap::at(Point point) const {
  for (auto it = regions_.rbegin(); it != regions_.rend(); ++it) {
    if (contains(it->rect, point)) {
      return &*it;
    }
  }
  return nullptr;
}

const RowRegion* HitMap::row_at(Point point) const {
  const HitRegion* top = at(point);
  // The pointer difference is the region's index: with layer_start_ 5, a hit on region 3 lies
  // below the layer and yields no row. A row also needs an Element region on top, so a control or
  // a Block over it hides it.
  if (top == nullptr || static_cast<std::size_t>(top - regions_.data()) < layer_start_ ||
      top->kind != HitKind::Element) {
    return nullptr;
  }
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    if (contains(it->rect, point)) {
      return &*it;
    }
  }
  return nullptr;
}

const ScrollRegion* HitMap::scroll_at(Point point) const {
  const HitRegion* top = at(point);
  // Looser than row_at(): a point with no region, or with a region of another kind in the top
  // layer, can still scroll.
  if (top != nullptr && static_cast<std::size_t>(top - regions_.data()) < layer_start_) {
    return nullptr;
  }
  // A nested part added after its container is found first.
  for (auto it = scrolls_.rbegin(); it != scrolls_.rend(); ++it) {
    if (contains(it->rect, point)) {
      return &*it;
    }
  }
  return nullptr;
}

}  // namespace platform::uikit::window
