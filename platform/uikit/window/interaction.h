#pragma once
// What the user is in the middle of, which the drawing shows: a held press, an open context menu, text
// being composed, a list pulled down, and how far lists and scroll views are scrolled.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/rtti/rtti.h"
#include "platform/uikit/window/hit_map.h"

namespace platform::uikit::window {

// Scroll offsets (down from the top) of the lists and scroll views that were scrolled.
class ScrollOffsets {
 public:
  double of(const rtti::Object& view) const;
  void set(rtti::Object& view, double offset);

 private:
  struct Entry {
    std::weak_ptr<rtti::Object> view;
    double offset = 0;
  };
  std::map<const rtti::Object*, Entry> offsets_;
};

struct ContextMenu {
  std::weak_ptr<rtti::Object> list;
  int row = -1;
  Point at;
};

struct Interaction {
  // The element and the list row under a held press.
  std::weak_ptr<rtti::Object> pressed;
  std::weak_ptr<rtti::Object> pressed_list;
  int pressed_row = -1;
  std::optional<ContextMenu> context_menu;
  // The shell search handler whose field takes the keys (search handlers are not elements with focus).
  std::weak_ptr<rtti::Object> focused_search;
  // An input method's text being composed in the focused field (not yet its text).
  std::string composition;
  // A list pulled down past its top, and how far.
  std::weak_ptr<rtti::Object> pulled_list;
  double pull = 0;
  ScrollOffsets scroll;
  // Seconds on a steady clock: spinners turn with it.
  double time = 0;
};

}  // namespace platform::uikit::window
