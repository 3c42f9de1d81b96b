/*
 * Turns markup text into a construction plan and carries that plan out on an object that already
 * exists. A load by type first picks the text from its possible sources, then goes the same way as
 * a load from text: parse, plan, run. A run creates the unit's objects, enters their names and
 * only then assigns values, with resource refreshes held back to the end. Data template content is
 * not built with the page; the page gets a factory whose templates share the runner and run their
 * own unit later. The installed text provider is shared by the whole process, the nesting count is
 * kept per thread.
 */
#include "platform/markup/markup_loader.h"

#include "platform/files/embedded_resources.h"
#include "platform/markup/cell_template.h"
#include "platform/markup/detail/positioned_refusal.h"
#include "platform/markup/handlers.h"
#include "platform/markup/markup_module.h"
#include "platform/markup/markup_resource_attribute.h"
#include "platform/markup/object_ref.h"
#include "platform/markup/resource_loader.h"
#include "platform/markup/syntax/markup_plan.h"
#include "platform/markup/type_lookup.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/elements/resource_refresh_hold.h"

namespace platform::markup {
namespace {

// Runs a plan's units: the page into an existing object, and each data template's content once per cell.
class PlanRunner : public std::enable_shared_from_this<PlanRunner> {
 public:
  // A link's parent is looked up among the scopes made so far, so the plan must list a parent
  // before its children; a negative index means no parent. With parents -1, 0, 0 the second and
  // third scopes both hang below the first.
  PlanRunner(Plan plan, const rtti::Type& handler_type)
      : plan_(std::move(plan)), handler_type_(&handler_type) {
    for (auto& link : plan_.namespaces) {
      namespaces_.push_back(std::make_shared<const NamespaceScope>(
          std::move(link.declarations),
          link.parent >= 0 ? namespaces_[static_cast<std::size_t>(link.parent)] : nullptr));
    }
  }

  void run_page(rtti::Object& target) const {
    const PlanUnit& unit = plan_.units.front();
    const rtti::Type& root_type = find_type(unit.root_type, unit.root_position);
    // The type check comes before anything on the target is touched, so a mismatch needs no
    // roll-back. A target derived from the markup's root type is accepted.
    if (!root_type.is_assignable_from(target.runtime_type())) {
      throw MarkupError("markup for a " + root_type.full_name() + " cannot be loaded into a " +
                            target.runtime_type().full_name(),
                        unit.root_position);
    }
    // Everything but the page itself is built anew; a load that fails puts the page back as it was,
    // one that succeeds drops the handlers the earlier markup hooked to the page.
    const std::size_t earlier_handlers = hooked_count(target);
    Build build = Build::for_load(target, unit.parents);
    ui::ResourceRefreshHold hold;
    try {
      run(unit, build, &target.runtime_type(), hold);
    } catch (...) {
      // The order matters: the old state comes back first, then the hold ends, and only then are
      // styles looked up, so that they are found in the restored tree. The bare throw passes on
      // the original failure.
      build.roll_back();
      hold.release();
      refresh_quietly(target);
      throw;
    }
    unhook_first(target, earlier_handlers);
  }

  // Builds one fresh tree per call. No root type is passed, as the unit's own creation step makes
  // the cell's root; and as no existing object is changed, a failure simply passes to the caller
  // without a roll-back.
  rtti::ObjectPtr run_cell(int unit_index, const std::vector<ObjectRef>& parents,
                           const ObjectRef& page) const {
    const PlanUnit& unit = plan_.units[static_cast<std::size_t>(unit_index)];
    Build build = Build::for_cell(unit.parents, parents, page);
    ui::ResourceRefreshHold hold;
    run(unit, build, nullptr, hold);
    return build.root();
  }

 private:
  // Builds the unit's objects. Their resource refreshes wait until every object is in place, so that a
  // resource or a child added to a tree walks nothing below it: each element looks up its implicit style
  // once, at the end.
  void run(const PlanUnit& unit, Build& build, const rtti::Type* root_type,
           ui::ResourceRefreshHold& hold) const {
    // Runtime types by object number, with the root at 0. The creation steps fill in the rest, and
    // the assignments below read them, so an object must have its type here before it can be the
    // target of a step.
    std::vector<const rtti::Type*> types(unit.parents.size(), nullptr);
    types.front() = root_type;
    for (const auto& step : unit.creations) {
      Creation creation = Creation::resolve(step, namespaces_[static_cast<std::size_t>(step.namespaces)]);
      types[static_cast<std::size_t>(step.object)] = &creation.type();
      creation.apply(build);
    }
    // Placed between creation and assignment: every element exists by now, and none has yet been
    // given a value or a child by this run's assignments.
    for (std::size_t index = 0; index < unit.parents.size(); ++index) {
      if (auto* element =
              rtti::object_cast<ui::Element>(build.object(static_cast<int>(index)).object_ptr())) {
        hold.hold(*element);
      }
    }
    build.attach_name_scope();
    // All names are entered before the first value is set, so the order of elements in the markup
    // does not decide which names an assignment can see.
    for (const auto& step : unit.names) {
      Naming::resolve(step).apply(build);
    }
    for (const auto& step : unit.assigns) {
      // Null unless the value is itself an object of this unit: object 3 yields the type recorded
      // in slot 3, while a negative number yields null.
      const rtti::Type* value_type =
          step.value.object >= 0 ? types[static_cast<std::size_t>(step.value.object)] : nullptr;
      Assignment assignment =
          Assignment::resolve(step, *types[static_cast<std::size_t>(step.target)], *handler_type_,
                              namespaces_[static_cast<std::size_t>(step.namespaces)], value_type);
      // A template body is handed over as a factory for its unit number. None of its objects are
      // created during this run.
      if (step.value.kind == ValueKind::TemplateBody) {
        assignment.apply_template(build, cells_for(step.value.unit));
      } else {
        assignment.apply(build);
      }
    }
    // Still inside run, and so inside the try block of run_page: a style failure at this point
    // rolls the page back like any other. The callback gives such a failure the markup position of
    // the element concerned.
    hold.finish([&unit, &build](const ui::Element& element) {
      detail::rethrow_positioned(position_of(unit, build, element));
    });
  }

  // Where markup made the element (the root's position for an element markup did not make itself).
  static SourcePosition position_of(const PlanUnit& unit, const Build& build, const ui::Element& element) {
    // Compares addresses, since an element does not carry its markup position itself.
    for (const auto& step : unit.creations) {
      if (build.object(step.object).object_ptr() == &element) {
        return step.position;
      }
    }
    return unit.root_position;
  }

  // After a failed load has put the page back: its elements look up their implicit styles again. The
  // load's own failure is what the caller hears of.
  static void refresh_quietly(rtti::Object& target) {
    if (auto* element = rtti::object_cast<ui::Element>(&target)) {
      try {
        element->refresh_resources();
      } catch (const std::exception&) {
      }
    }
  }

  CellTemplateFactory cells_for(int unit) const;

  Plan plan_;
  // Not owned. It is needed beyond the load, because cells built later resolve their handlers
  // against it too.
  const rtti::Type* handler_type_;
  // In the order of the plan's links, so a step's namespace number indexes it directly. The
  // declarations were moved out of the plan in the constructor; read them here, not in plan_.
  std::vector<NamespaceTable> namespaces_;
};

// A template that keeps the runner, and with it the plan, alive after the load that made it has
// returned. Each cell asked of it is a new run of the same unit.
class LoadedCellTemplate final : public CellTemplate {
 public:
  LoadedCellTemplate(std::shared_ptr<const PlanRunner> runner, int unit, std::vector<ObjectRef> parents,
                     ObjectRef page)
      : CellTemplate(std::move(parents), std::move(page)), runner_(std::move(runner)), unit_(unit) {}

  rtti::ObjectPtr BuildCell() const override { return runner_->run_cell(unit_, parents(), page()); }

 private:
  std::shared_ptr<const PlanRunner> runner_;
  int unit_;
};

// Needs a runner that is owned by a shared pointer, as load makes it; on any other runner
// shared_from_this throws. The factory's copy of that pointer is passed on to each template.
CellTemplateFactory PlanRunner::cells_for(int unit) const {
  auto self = shared_from_this();
  return [self, unit](std::vector<ObjectRef> parents, ObjectRef page) -> std::shared_ptr<CellTemplate> {
    return std::make_shared<LoadedCellTemplate>(self, unit, std::move(parents), std::move(page));
  };
}

// A function-local static is made on first use, so a provider can be installed during start-up
// whatever the order of initialization.
TypeMarkupProvider& text_provider() {
  static TypeMarkupProvider provider;
  return provider;
}

std::optional<std::string> embedded_markup(const MarkupResource& resource) {
  auto bytes = files::find_embedded_resource(resource.module, resource.path);
  if (!bytes) {
    return std::nullopt;
  }
  // Built from pointer and size, as the resource bytes need no terminating zero and may contain
  // zeros.
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::optional<std::string> provided_markup(const MarkupResource& resource, rtti::Object& instance) {
  return ResourceLoader::provide(
      std::make_shared<ResourceLoadingQuery>(resource.module, resource.path, value_of(instance)));
}

}  // namespace

void MarkupLoader::load(rtti::Object& target, std::string_view text) {
  // Markup that makes a page whose markup makes that page again would never end: a load inside the
  // loads of this many enclosing pages is refused.
  constexpr int kMostNestedLoads = 32;
  thread_local int nested = 0;
  // Tested before counting, so a refused load leaves the count alone. The 32nd nested load sees 31
  // and runs; the 33rd sees 32 and is refused.
  if (nested >= kMostNestedLoads) {
    throw InvalidOperationError("markup loads pages nested more than " + std::to_string(kMostNestedLoads) +
                                " deep (does a page's markup make the page itself?)");
  }
  ++nested;
  // Takes the count back on every way out, exceptions included; otherwise failed loads would use
  // up the thread's allowance.
  struct Leave {
    ~Leave() { --nested; }
  } leave;
  // Parsing and planning finish before the target is touched, so malformed markup leaves the page
  // as it was. Handlers are sought on the target's actual class, which may derive from the type
  // the markup names.
  auto runner = std::make_shared<const PlanRunner>(plan_markup(parse_markup(text)), target.runtime_type());
  runner->run_page(target);
}

// Each source is asked only while there is no text yet. Text that is present but empty counts as
// an answer and ends the search. A type without a markup resource can get its text from the text
// provider alone.
void MarkupLoader::load_for_type(rtti::Object& target, const rtti::Type& type) {
  auto resource = markup_resource_of(type);
  std::optional<std::string> text;
  if (resource) {
    text = provided_markup(*resource, target);
  }
  if (!text && text_provider()) {
    text = text_provider()(&type);
  }
  if (!text && resource) {
    text = embedded_markup(*resource);
  }
  if (!text) {
    throw InvalidOperationError("no markup for '" + type.full_name() + "'");
  }
  load(target, *text);
}

const TypeMarkupProvider& MarkupLoader::markup_text_provider() {
  return text_provider();
}

void MarkupLoader::set_markup_text_provider(TypeMarkupProvider provider) {
  text_provider() = std::move(provider);
}

// Asks the same run-time sources as load_for_type, in the same order, but leaves out the embedded
// resource. The text itself is dropped, so a later load asks the providers again.
bool MarkupLoader::provides_markup(std::string_view module, std::string_view path, rtti::Object& page) {
  if (provided_markup({std::string(module), std::string(path)}, page)) {
    return true;
  }
  return text_provider() && text_provider()(&page.runtime_type()).has_value();
}

PLATFORM_RTTI_REGISTER(TypeMarkupProvider, "Platform.Func<Platform.Type,Platform.String>",
                       "Platform.Ui.Markup") {}

PLATFORM_MARKUP_REGISTER(MarkupLoader) {
  type.static_property(
          "MarkupTextProvider", &MarkupLoader::markup_text_provider,
          [](TypeMarkupProvider provider) { MarkupLoader::set_markup_text_provider(std::move(provider)); })
      .static_method("Load",
                     [](const rtti::ObjectPtr& target, const std::string& text) {
                       // Script-side callers can pass null, which must be caught before the
                       // pointer is turned into a reference.
                       if (!target) {
                         throw ArgumentNullError("target");
                       }
                       MarkupLoader::load(*target, text);
                     })
      .static_method("LoadForType", [](const rtti::ObjectPtr& target, const rtti::Type* target_type) {
        if (!target || target_type == nullptr) {
          throw ArgumentNullError(!target ? "target" : "type");
        }
        MarkupLoader::load_for_type(*target, *target_type);
      });
}

}  // namespace platform::markup
