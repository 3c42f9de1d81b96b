/*
 * Walks two object trees in step and reports the first difference as a path and a description, or
 * nothing when they match. The walk centres on objects(), which pairs two objects and hands them
 * to the comparisons for their kinds; these mostly come back to it through values(). The pairs met
 * are remembered, which ends cycles and checks that sharing is alike in both trees. Name scopes
 * are only collected on the way, since checking them needs the finished pairing. A mismatch leaves
 * the recursion as a thrown Difference, which run() turns into the result.
 */
#include "platform/markup/testing/tree_comparison.h"

#include <map>
#include <vector>

#include "platform/markup/handlers.h"
#include "platform/markup/object_ref.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/elements/name_scope.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/values/image_source.h"
#include "platform/ui/values/on_platform.h"
#include "platform/ui/views/cells.h"
#include "platform/ui/views/view.h"

namespace platform::markup::testing {
namespace {

// Data templates are compared by the content they make; a template whose content holds templates is
// expanded this deep at most.
constexpr int kTemplateDepth = 4;

struct Difference {
  std::string what;
};

std::string kind_of(const rtti::Object& object) {
  return object.runtime_type().name();
}

std::string text(const rtti::Value& value) {
  if (value.is_null()) {
    return "none";
  }
  return ui::text_of(value);
}

// Properties are told apart by address. These two are left out of the set-value comparison;
// bindables() compares the hooked handlers separately.
bool is_bookkeeping(const ui::BindableProperty& property) {
  return &property == lifetime_anchor_property().get() || &property == hooked_handlers_property().get();
}

// Holds the state of one comparison. The pairs and scopes build up during the walk, so a new
// comparison needs a new object.
class Comparer {
 public:
  std::optional<std::string> run(const rtti::Object& a, const rtti::Object& b) {
    // Only Difference is caught; an exception from elsewhere, such as from making a template's
    // content, reaches the caller.
    try {
      objects(a, b, kind_of(a));
      // Must follow objects(), which fills both visited_ and scopes_.
      names();
    } catch (const Difference& difference) {
      return difference.what;
    }
    return std::nullopt;
  }

 private:
  [[noreturn]] static void differ(const std::string& path, const std::string& what) {
    throw Difference{path + ": " + what};
  }

  void values(const rtti::Value& a, const rtti::Value& b, const std::string& path) {
    // Two nulls match and a single null is a difference; past this point both values are present.
    if (a.is_null() || b.is_null()) {
      if (a.is_null() != b.is_null()) {
        differ(path, text(a) + " vs " + text(b));
      }
      return;
    }
    if (ui::values_equal(a, b)) {
      return;
    }
    // Plain and boxed values are equal only as values; objects of one kind compare by their parts.
    if (!a.object() || !b.object() || a.type()->is_value_type()) {
      differ(path, text(a) + " vs " + text(b));
    }
    objects(*a.object(), *b.object(), path);
  }

  template <class Collection>
  void sequences(const Collection& a, const Collection& b, const std::string& path) {
    // Checked first, so that an index into one collection is valid in the other. Items are
    // compared by position, so the same items in another order differ.
    if (a.size() != b.size()) {
      differ(path, std::to_string(a.size()) + " items vs " + std::to_string(b.size()));
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
      values(rtti::Value(a[i]), rtti::Value(b[i]), path + "[" + std::to_string(i) + "]");
    }
  }

  void objects(const rtti::Object& a, const rtti::Object& b, const std::string& path) {
    // The types must be exactly the same, which is what lets the code below cast b by reference to
    // whatever kind a turns out to be.
    if (&a.runtime_type() != &b.runtime_type()) {
      differ(path, "kinds differ: " + a.runtime_type().full_name() + " vs " + b.runtime_type().full_name());
    }
    // If two places in a share one object, the same places in b must share one too. With X and X
    // in a but Y and Z in b, the second visit finds X paired with Y and reports Z.
    if (auto seen = visited_.find(&a); seen != visited_.end()) {
      if (seen->second != &b) {
        differ(path, "the same object in one tree stands for different objects in the other");
      }
      return;
    }
    // Entered before the parts are compared, so a reference back to this object stops at the
    // look-up above instead of recursing without end.
    visited_.emplace(&a, &b);
    if (auto* scope = dynamic_cast<const ui::NameScope*>(&a)) {
      // Put off until names(), because the elements that the scope names may not be paired yet.
      scopes_.emplace_back(scope, &dynamic_cast<const ui::NameScope&>(b), path);
      return;
    }
    // This test and the next stand apart from the chain after them, so an object that is bindable
    // or an element also gets the comparison for its more special kind.
    if (auto* bindable = dynamic_cast<const ui::BindableObject*>(&a)) {
      bindables(*bindable, dynamic_cast<const ui::BindableObject&>(b), path);
    }
    if (auto* element = dynamic_cast<const ui::Element*>(&a)) {
      elements(*element, dynamic_cast<const ui::Element&>(b), path);
    }
    if (auto* style = dynamic_cast<const ui::Style*>(&a)) {
      styles(*style, dynamic_cast<const ui::Style&>(b), path);
    } else if (auto* data_template = dynamic_cast<const ui::DataTemplate*>(&a)) {
      templates(*data_template, dynamic_cast<const ui::DataTemplate&>(b), path);
    } else if (auto* dictionary = dynamic_cast<const ui::ResourceDictionary*>(&a)) {
      dictionaries(*dictionary, dynamic_cast<const ui::ResourceDictionary&>(b), path);
    } else if (auto* image = dynamic_cast<const ui::ImageSource*>(&a)) {
      if (image->describe() != dynamic_cast<const ui::ImageSource&>(b).describe()) {
        differ(path,
               "image " + image->describe() + " vs " + dynamic_cast<const ui::ImageSource&>(b).describe());
      }
    } else if (auto* binding = dynamic_cast<const ui::BindingBase*>(&a)) {
      bindings(*binding, dynamic_cast<const ui::BindingBase&>(b), path);
    } else if (auto* per_platform = dynamic_cast<const ui::OnPlatformBase*>(&a)) {
      auto& other = dynamic_cast<const ui::OnPlatformBase&>(b);
      // The value for each of the three platforms is compared, so a difference shows whichever of
      // them the comparison runs on.
      for (auto platform : {ui::kPlatformIos, ui::kPlatformAndroid, ui::kPlatformWinPhone}) {
        values(per_platform->value_for(platform), other.value_for(platform),
               path + "." + std::string(platform));
      }
    } else if (auto* collection = dynamic_cast<const ui::ObservableCollectionBase*>(&a)) {
      sequences(collection->items(), dynamic_cast<const ui::ObservableCollectionBase&>(b).items(), path);
    } else if (dynamic_cast<const ui::BindableObject*>(&a) == nullptr) {
      // Another kind of object: by its text form.
      values(ui::text_of(value_of(const_cast<rtti::Object&>(a))),
             ui::text_of(value_of(const_cast<rtti::Object&>(b))), path);
    }
  }

  void bindables(const ui::BindableObject& a, const ui::BindableObject& b, const std::string& path) {
    std::size_t counted = 0;
    for (const auto& property : a.set_properties()) {
      if (is_bookkeeping(*property)) {
        continue;
      }
      // Counts a's set properties without the bookkeeping ones, for the check against b's count
      // below.
      ++counted;
      std::string at = path + "." + property->name();
      if (!b.is_set(*property)) {
        differ(at, "set in one tree only");
      }
      auto binding_a = a.get_binding(*property);
      auto binding_b = b.get_binding(*property);
      if (static_cast<bool>(binding_a) != static_cast<bool>(binding_b)) {
        differ(at, "bound in one tree only");
      }
      if (binding_a) {
        // A bound property has its binding compared first and then, like an unbound one, its
        // current value.
        bindings(*binding_a, *binding_b, at);
      }
      values(a.get_value(*property), b.get_value(*property), at);
    }
    // The loop above shows that what a sets is set in b as well; equal counts then rule out extras
    // in b. If a sets one property and b sets that and another, the loop passes and "1 set values
    // vs 2" is reported.
    std::size_t in_b = 0;
    for (const auto& property : b.set_properties()) {
      if (!is_bookkeeping(*property)) {
        ++in_b;
      }
    }
    if (counted != in_b) {
      differ(path, std::to_string(counted) + " set values vs " + std::to_string(in_b));
    }
    if (hooked_handlers(a) != hooked_handlers(b)) {
      differ(path, "the hooked handlers differ");
    }
  }

  void elements(const ui::Element& a, const ui::Element& b, const std::string& path) {
    if (a.style_id() != b.style_id()) {
      differ(path, "style identifier '" + a.style_id() + "' vs '" + b.style_id() + "'");
    }
    if (a.automation_id() != b.automation_id()) {
      differ(path, "automation identifier '" + a.automation_id() + "' vs '" + b.automation_id() + "'");
    }
    auto children_a = a.logical_children();
    auto children_b = b.logical_children();
    if (children_a.size() != children_b.size()) {
      differ(path, std::to_string(children_a.size()) + " children vs " + std::to_string(children_b.size()));
    }
    for (std::size_t i = 0; i < children_a.size(); ++i) {
      // Adds the position and kind to the path, as in "ContentPage/0:StackLayout/1:Label". A child
      // may be null, hence "none".
      std::string at =
          path + "/" + std::to_string(i) + ":" + (children_a[i] ? kind_of(*children_a[i]) : "none");
      values(rtti::Value(children_a[i]), rtti::Value(children_b[i]), at);
    }
    if (auto* resources = a.own_resources()) {
      if (b.own_resources() == nullptr) {
        differ(path, "resources in one tree only");
      }
      objects(*resources, *b.own_resources(), path + "/Resources");
    } else if (b.own_resources() != nullptr && b.own_resources()->count() > 0) {
      differ(path, "resources in one tree only");
    }
    // The casts give non-const access to the collections below; the comparison itself only reads
    // them.
    auto& mutable_a = const_cast<ui::Element&>(a);
    auto& mutable_b = const_cast<ui::Element&>(b);
    if (auto* page = dynamic_cast<ui::Page*>(&mutable_a)) {
      sequences(page->toolbar_items().items(), dynamic_cast<ui::Page&>(mutable_b).toolbar_items().items(),
                path + "/ToolbarItems");
    }
    // Page, view, cell and grid are tested one by one, not as alternatives, so an element that is
    // more than one of them has the collections of each compared.
    if (auto* view = dynamic_cast<ui::View*>(&mutable_a)) {
      sequences(view->gesture_recognizers().items(),
                dynamic_cast<ui::View&>(mutable_b).gesture_recognizers().items(),
                path + "/GestureRecognizers");
    }
    if (auto* cell = dynamic_cast<ui::Cell*>(&mutable_a)) {
      sequences(cell->context_actions().items(), dynamic_cast<ui::Cell&>(mutable_b).context_actions().items(),
                path + "/ContextActions");
    }
    if (auto* grid = dynamic_cast<ui::Grid*>(&mutable_a)) {
      auto& other = dynamic_cast<ui::Grid&>(mutable_b);
      sequences(grid->row_definitions().items(), other.row_definitions().items(), path + "/RowDefinitions");
      sequences(grid->column_definitions().items(), other.column_definitions().items(),
                path + "/ColumnDefinitions");
    }
  }

  void styles(const ui::Style& a, const ui::Style& b, const std::string& path) {
    // Types are compared by the address of their descriptors; the full names serve only the
    // message.
    if (&a.target_type() != &b.target_type()) {
      differ(path, "target type " + a.target_type().full_name() + " vs " + b.target_type().full_name());
    }
    values(rtti::Value(a.based_on()), rtti::Value(b.based_on()), path + ".BasedOn");
    auto setters_a = a.setters_collection()->to_vector();
    auto setters_b = b.setters_collection()->to_vector();
    if (setters_a.size() != setters_b.size()) {
      differ(path, std::to_string(setters_a.size()) + " setters vs " + std::to_string(setters_b.size()));
    }
    // Setters are matched by position, so two styles with the same setters in a different order
    // differ.
    for (std::size_t i = 0; i < setters_a.size(); ++i) {
      std::string at = path + "/Setters[" + std::to_string(i) + "]";
      if (setters_a[i]->property() != setters_b[i]->property()) {
        differ(at, "the setters set different properties");
      }
      values(setters_a[i]->value(), setters_b[i]->value(), at);
    }
  }

  void templates(const ui::DataTemplate& a, const ui::DataTemplate& b, const std::string& path) {
    if (a.has_loader() != b.has_loader()) {
      differ(path, "a template without a loader");
    }
    // Two templates without loaders have no content to make. The depth is 0 for an outermost
    // template, so contents nested four deep are expanded, and a template inside the fourth is
    // checked only for having a loader.
    if (!a.has_loader() || template_depth_ >= kTemplateDepth) {
      return;
    }
    ++template_depth_;
    rtti::Value made_a = a.create_content();
    rtti::Value made_b = b.create_content();
    // Kept because visited_ and scopes_ hold plain pointers into the contents: names() still uses
    // them after the walk, and a freed address could be reused by a later object that would then
    // look already visited.
    made_.push_back(made_a);
    made_.push_back(made_b);
    values(made_a, made_b, path + "/content");
    --template_depth_;
  }

  void dictionaries(const ui::ResourceDictionary& a, const ui::ResourceDictionary& b,
                    const std::string& path) {
    const auto& entries_a = a.entries();
    const auto& entries_b = b.entries();
    if (entries_a.size() != entries_b.size()) {
      differ(path, std::to_string(entries_a.size()) + " entries vs " + std::to_string(entries_b.size()));
    }
    // Entries are compared in stored order, so the same keys in another order count as a
    // difference.
    for (std::size_t i = 0; i < entries_a.size(); ++i) {
      if (entries_a[i].first != entries_b[i].first) {
        differ(path, "key '" + entries_a[i].first + "' vs '" + entries_b[i].first + "'");
      }
      values(entries_a[i].second, entries_b[i].second, path + "[" + entries_a[i].first + "]");
    }
    if (a.merged_with() != b.merged_with()) {
      differ(path, "merged with different types");
    }
    sequences(a.merged_dictionaries()->items(), b.merged_dictionaries()->items(),
              path + "/MergedDictionaries");
  }

  void bindings(const ui::BindingBase& a, const ui::BindingBase& b, const std::string& path) {
    // The type is checked here too, because bindables() calls this directly and not through
    // objects().
    if (&a.runtime_type() != &b.runtime_type() || a.mode() != b.mode() ||
        a.string_format() != b.string_format()) {
      differ(path, "the bindings differ in kind, mode or string format");
    }
    auto* binding_a = dynamic_cast<const ui::Binding*>(&a);
    auto* binding_b = dynamic_cast<const ui::Binding*>(&b);
    // Bindings of other kinds are compared no further than kind, mode and string format.
    if (binding_a != nullptr && binding_b != nullptr) {
      if (binding_a->path() != binding_b->path()) {
        differ(path, "binding path '" + binding_a->path() + "' vs '" + binding_b->path() + "'");
      }
      // The source may be an object of the tree itself; going through values() lets the pairing
      // check deal with it.
      values(binding_a->source(), binding_b->source(), path + ".Source");
    }
  }

  // Each name scope names corresponding elements in both trees.
  void names() {
    for (const auto& [scope_a, scope_b, path] : scopes_) {
      if (scope_a->size() != scope_b->size()) {
        differ(path, std::to_string(scope_a->size()) + " names vs " + std::to_string(scope_b->size()));
      }
      // The names to try are the style identifiers of the paired elements. An element that belongs
      // to another scope is usually found in neither of the two, which counts as agreement.
      for (const auto& [a, b] : visited_) {
        auto* element = dynamic_cast<const ui::Element*>(a);
        if (element == nullptr || element->style_id().empty()) {
          continue;
        }
        rtti::Object* named_a = scope_a->find_object(element->style_id());
        // Looked up under a's identifier in both scopes, as elements() has already required the
        // paired identifiers to be equal.
        rtti::Object* named_b = scope_b->find_object(element->style_id());
        if ((named_a == nullptr) != (named_b == nullptr)) {
          differ(path, "the name '" + element->style_id() + "' is in one scope only");
        }
        if (named_a != nullptr) {
          // Both scopes know the name, so the two objects found must be the pair that the walk
          // matched up.
          auto it = visited_.find(named_a);
          if (it == visited_.end() || it->second != named_b) {
            differ(path, "the name '" + element->style_id() + "' names different elements");
          }
        }
      }
    }
  }

  // From an object of the first tree to the one it was paired with in the second.
  std::map<const rtti::Object*, const rtti::Object*> visited_;
  std::vector<std::tuple<const ui::NameScope*, const ui::NameScope*, std::string>> scopes_;
  std::vector<rtti::Value> made_;  // template contents stay alive while the comparison runs
  // How many template contents are being compared inside one another at the moment.
  int template_depth_ = 0;
};

}  // namespace

// A fresh Comparer for each call keeps pairs from an earlier comparison out of this one.
std::optional<std::string> first_difference(const rtti::Object& a, const rtti::Object& b) {
  return Comparer().run(a, b);
}

}  // namespace platform::markup::testing
