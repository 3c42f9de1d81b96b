#pragma once
// LayoutOptions: where a view sits in the space its layout gives it (start, centre, end or fill), and
// whether it asks for spare space (expands).

#include <string>
#include <string_view>

namespace platform::ui {

enum class LayoutAlignment { Start, Center, End, Fill };

struct LayoutOptions {
  LayoutAlignment alignment = LayoutAlignment::Fill;
  bool expands = false;

  constexpr LayoutOptions() = default;
  constexpr LayoutOptions(LayoutAlignment a, bool e) : alignment(a), expands(e) {}

  // "Start", "Center", "End", "Fill", each optionally followed by "AndExpand"; std::invalid_argument
  // otherwise.
  static LayoutOptions parse(std::string_view text);
  std::string name() const;

  friend constexpr bool operator==(const LayoutOptions&, const LayoutOptions&) = default;

  static const LayoutOptions Start;
  static const LayoutOptions Center;
  static const LayoutOptions End;
  static const LayoutOptions Fill;
  static const LayoutOptions StartAndExpand;
  static const LayoutOptions CenterAndExpand;
  static const LayoutOptions EndAndExpand;
  static const LayoutOptions FillAndExpand;
};

inline constexpr LayoutOptions LayoutOptions::Start{LayoutAlignment::Start, false};
inline constexpr LayoutOptions LayoutOptions::Center{LayoutAlignment::Center, false};
inline constexpr LayoutOptions LayoutOptions::End{LayoutAlignment::End, false};
inline constexpr LayoutOptions LayoutOptions::Fill{LayoutAlignment::Fill, false};
inline constexpr LayoutOptions LayoutOptions::StartAndExpand{LayoutAlignment::Start, true};
inline constexpr LayoutOptions LayoutOptions::CenterAndExpand{LayoutAlignment::Center, true};
inline constexpr LayoutOptions LayoutOptions::EndAndExpand{LayoutAlignment::End, true};
inline constexpr LayoutOptions LayoutOptions::FillAndExpand{LayoutAlignment::Fill, true};

}  // namespace platform::ui
