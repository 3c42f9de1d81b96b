#pragma once
// HitMap: what each part of the last drawn frame does when the pointer acts on it. The painter adds
// regions in drawing order, so the last region that contains a point is the one on top.

#include <memory>
#include <string>
#include <vector>

#include "platform/rtti/rtti.h"
#include "platform/ui/values/geometry.h"

namespace platform::uikit::window {

struct Point {
  double x = 0;
  double y = 0;
};

inline bool contains(const ui::Rect& rect, Point point) {
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect.width &&
         point.y < rect.y + rect.height;
}

enum class HitKind {
  // An element: a tap goes to it (or the nearest element above it that takes taps); entries take focus.
  Element,
  // The navigation bar's back control.
  Back,
  // The bar's menu control: opens the side menu or the flyout.
  Menu,
  // The dimmed area beside an open side menu or flyout: closes it.
  CloseMenu,
  // The button of the alert in front.
  AlertButton,
  // One action of the open context menu (index).
  ContextAction,
  // One suggestion of the shell's search handler (index).
  Suggestion,
  // The search field of the shell's search handler.
  SearchField,
  // The offer to scan from an image file, drawn on a scanner page (the page).
  ScanFromFile,
  // A modal layer or a menu's background: takes the pointer and does nothing.
  Block,
};

struct HitRegion {
  ui::Rect rect;
  HitKind kind = HitKind::Block;
  std::weak_ptr<rtti::Object> target;
  int index = -1;
};

// A list row: the list and the row's index, for selection, context actions and pull-to-refresh.
struct RowRegion {
  ui::Rect rect;
  std::weak_ptr<rtti::Object> list;
  int row = -1;
};

// A part that scrolls under the wheel: a list or a scroll view.
struct ScrollRegion {
  ui::Rect rect;
  std::weak_ptr<rtti::Object> view;
};

class HitMap {
 public:
  void clear();
  void add(const ui::Rect& rect, HitKind kind, std::weak_ptr<rtti::Object> target = {}, int index = -1);
  void add_row(const ui::Rect& rect, std::weak_ptr<rtti::Object> list, int row);
  void add_scroll(const ui::Rect& rect, std::weak_ptr<rtti::Object> view);
  // Starts a layer above the ones so far: the focus chain and the rows below are out of reach.
  void begin_layer();
  void add_focusable(std::weak_ptr<rtti::Object> element);

  // The region on top at the point, or null.
  const HitRegion* at(Point point) const;
  // The row on top at the point, when nothing above it covers the point.
  const RowRegion* row_at(Point point) const;
  // The innermost scrolling part at the point in the top layer.
  const ScrollRegion* scroll_at(Point point) const;
  // The entries and search fields of the top layer, in drawing order.
  const std::vector<std::weak_ptr<rtti::Object>>& focus_chain() const { return focus_chain_; }
  // Everything drawn, in drawing order (for tests that point at a part as a person would).
  const std::vector<HitRegion>& regions() const { return regions_; }
  const std::vector<RowRegion>& rows() const { return rows_; }

 private:
  std::vector<HitRegion> regions_;
  std::vector<RowRegion> rows_;
  std::vector<ScrollRegion> scrolls_;
  std::vector<std::weak_ptr<rtti::Object>> focus_chain_;
  // Where the top layer's regions start.
  std::size_t layer_start_ = 0;
};

}  // namespace platform::uikit::window
