#pragma once
// The toolkit's small enumerations. Their numeric values are the ones markup may give as numbers.

namespace platform::ui {

enum class TextAlignment { Start = 0, Center = 1, End = 2 };
enum class LineBreakMode {
  NoWrap = 0,
  WordWrap = 1,
  CharacterWrap = 2,
  HeadTruncation = 3,
  TailTruncation = 4,
  MiddleTruncation = 5
};
// How an image fits its box: whole image inside keeping proportions, filling the box keeping
// proportions (cropped), or stretched.
enum class Aspect { AspectFit = 0, AspectFill = 1, Fill = 2 };
enum class StackOrientation { Vertical = 0, Horizontal = 1 };
enum class ScrollOrientation { Vertical = 0, Horizontal = 1, Both = 2 };
// RecycleElement reuses cells for new rows instead of making one per row.
enum class ListViewCachingStrategy { RetainElement = 0, RecycleElement = 1 };
enum class SeparatorVisibility { Default = 0, None = 1 };
enum class ScrollBarVisibility { Default = 0, Always = 1, Never = 2 };
// How a flyout item shows in the flyout: as one entry, or one entry per content.
enum class FlyoutDisplayOptions { AsSingleItem = 0, AsMultipleItems = 1 };

}  // namespace platform::ui

#include <string_view>

namespace platform::ui {

// "Start", "Center" (or "Centre") or "End", ignoring case; std::invalid_argument otherwise.
TextAlignment parse_text_alignment(std::string_view text);

}  // namespace platform::ui
