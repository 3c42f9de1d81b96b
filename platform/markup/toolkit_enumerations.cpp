// The names of the toolkit's enumerations that have no text converter of their own.

#include "platform/markup/enumerations.h"
#include "platform/ui/bindable/binding_mode.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/grid_length.h"
#include "platform/ui/values/layout_options.h"

namespace platform::markup {
namespace {

// Runs once during static initialisation; kRegistered exists only to trigger the calls, hence
// [[maybe_unused]]. The order against other source files' static initialisers is unspecified, so
// one of those that converts markup text may run before these names are known. The pairs are
// written by hand: a new enumerator needs its own pair here to get a name.
[[maybe_unused]] const bool kRegistered = [] {
  using namespace platform::ui;
  register_enumeration<LineBreakMode>({{"NoWrap", LineBreakMode::NoWrap},
                                       {"WordWrap", LineBreakMode::WordWrap},
                                       {"CharacterWrap", LineBreakMode::CharacterWrap},
                                       {"HeadTruncation", LineBreakMode::HeadTruncation},
                                       {"TailTruncation", LineBreakMode::TailTruncation},
                                       {"MiddleTruncation", LineBreakMode::MiddleTruncation}});
  // "Fill" is also a name of LayoutAlignment below. The template argument keeps the two lists
  // apart, so the same text gives Aspect::Fill or LayoutAlignment::Fill depending on the target
  // type.
  register_enumeration<Aspect>(
      {{"AspectFit", Aspect::AspectFit}, {"AspectFill", Aspect::AspectFill}, {"Fill", Aspect::Fill}});
  register_enumeration<StackOrientation>(
      {{"Vertical", StackOrientation::Vertical}, {"Horizontal", StackOrientation::Horizontal}});
  // Shares "Vertical" and "Horizontal" with StackOrientation, but "Both" is listed only here.
  register_enumeration<ScrollOrientation>({{"Vertical", ScrollOrientation::Vertical},
                                           {"Horizontal", ScrollOrientation::Horizontal},
                                           {"Both", ScrollOrientation::Both}});
  register_enumeration<ListViewCachingStrategy>(
      {{"RetainElement", ListViewCachingStrategy::RetainElement},
       {"RecycleElement", ListViewCachingStrategy::RecycleElement}});
  // The names differ from those of ScrollBarVisibility: "None" belongs to this list and "Never" to
  // that one, with only "Default" in both.
  register_enumeration<SeparatorVisibility>(
      {{"Default", SeparatorVisibility::Default}, {"None", SeparatorVisibility::None}});
  register_enumeration<ScrollBarVisibility>({{"Default", ScrollBarVisibility::Default},
                                             {"Always", ScrollBarVisibility::Always},
                                             {"Never", ScrollBarVisibility::Never}});
  register_enumeration<FlyoutDisplayOptions>({{"AsSingleItem", FlyoutDisplayOptions::AsSingleItem},
                                              {"AsMultipleItems", FlyoutDisplayOptions::AsMultipleItems}});
  // "Default" is a mode of its own here, listed beside the four that name a direction or a single
  // transfer.
  register_enumeration<BindingMode>({{"Default", BindingMode::Default},
                                     {"TwoWay", BindingMode::TwoWay},
                                     {"OneWay", BindingMode::OneWay},
                                     {"OneWayToSource", BindingMode::OneWayToSource},
                                     {"OneTime", BindingMode::OneTime}});
  // These are the bare unit names. A whole grid length is a different target type with its own
  // text converter, so changing this list does not change how such lengths are read.
  register_enumeration<GridUnitType>(
      {{"Absolute", GridUnitType::Absolute}, {"Auto", GridUnitType::Auto}, {"Star", GridUnitType::Star}});
  register_enumeration<LayoutAlignment>({{"Start", LayoutAlignment::Start},
                                         {"Center", LayoutAlignment::Center},
                                         {"End", LayoutAlignment::End},
                                         {"Fill", LayoutAlignment::Fill}});
  return true;
}();

}  // namespace
}  // namespace platform::markup
