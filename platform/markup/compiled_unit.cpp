/*
 * Turns the constant tables of a page or a cell into objects. One walk, resolve_steps, looks up
 * each step and hands it to a sink, and the sink decides what becomes of it: RunAtOnce applies it
 * to the build immediately, while UnitKeeper stores it in a Unit that can be applied repeatedly.
 * UnitSteps::run picks between the two, using the first for its first call and the kept Unit
 * afterwards. Both routes must run steps in the same order, so a change to the order in
 * resolve_steps needs the same change in Unit::apply.
 */
#include "platform/markup/compiled_unit.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/markup/compiled_page.h"

namespace platform::markup::compiled {
namespace {

// The namespace scopes of the page, each made once, in front of the scope around it.
std::vector<NamespaceTable> scopes_of(const PageText& page) {
  std::vector<NamespaceTable> scopes;
  scopes.reserve(page.scopes.size());
  for (const ScopeText& scope : page.scopes) {
    NamespaceDeclarations declarations;
    for (const auto& [prefix, name] : scope.declarations) {
      declarations.emplace(prefix, name);
    }
    // A parent must come earlier in the table, since only scopes already made can be found; at()
    // throws otherwise. With parents -1, 0, 0 the second and third scope share the first.
    NamespaceTable around = scope.parent >= 0 ? scopes.at(static_cast<std::size_t>(scope.parent)) : nullptr;
    scopes.push_back(std::make_shared<const NamespaceScope>(std::move(declarations), std::move(around)));
  }
  return scopes;
}

// Receives the steps of a unit as they are resolved, in the order in which they run: all creations,
// then (`created`) the names, the fields of the named elements and the assignments.
template <class Sink>
void resolve_steps(const PageText& page, const UnitText& unit, std::span<const CellFactoryMaker> cells,
                   const rtti::Type& page_type, bool page_unit, Sink& sink) {
  const std::vector<NamespaceTable> scopes = scopes_of(page);
  auto scope = [&scopes](int index) -> const NamespaceTable& {
    return scopes.at(static_cast<std::size_t>(index));
  };
  // The type of each object: the page's root is the page itself, every other object its creation's.
  std::vector<const rtti::Type*> types(unit.parents.size(), nullptr);
  // A page exists before its steps run, so its type is filled in here. In a cell, entry 0 stays
  // null until a creation supplies it.
  if (page_unit) {
    types.at(0) = &root_type(page_type, unit.root_type, unit.root_position);
  }
  for (const CreationText& creation : unit.creations) {
    // With RunAtOnce the object already exists when its type comes back.
    types.at(static_cast<std::size_t>(creation.object)) =
        &sink.creation(Creation::resolve(creation, scope(creation.namespaces)));
  }
  sink.created();
  auto type_of_object = [&types](int object) -> const rtti::Type& {
    const rtti::Type* type = types.at(static_cast<std::size_t>(object));
    if (type == nullptr) {
      // Reached when a step names an object that has an entry in the parents table but no
      // creation.
      throw InvalidOperationError("markup object " + std::to_string(object) + " is not created by its unit");
    }
    return *type;
  };
  for (const NameText& name : unit.names) {
    sink.naming(Naming::resolve(NameStep{name.object, std::string(name.name), name.position}));
  }
  // Only the page's names are stored in fields; a cell's names go no further than its name scope.
  if (page_unit) {
    for (const NameText& name : unit.names) {
      sink.field(FieldStore::resolve(page_type, NameStep{name.object, std::string(name.name), name.position},
                                     type_of_object(name.object)));
    }
  }
  for (std::size_t i = 0; i < unit.assigns.size(); ++i) {
    const AssignmentText& assignment = unit.assigns[i];
    const rtti::Type* value_type =
        assignment.value.object >= 0 ? &type_of_object(assignment.value.object) : nullptr;
    Assignment resolved = Assignment::resolve(assignment, type_of_object(assignment.target), page_type,
                                              scope(assignment.namespaces), value_type);
    if (assignment.value.kind != ValueKind::TemplateBody) {
      sink.assignment(i, std::move(resolved));
      continue;
    }
    // A unit of -1 becomes the largest size_t here, so the range check below rejects it too.
    const auto cell = static_cast<std::size_t>(assignment.value.unit);
    if (cell >= cells.size() || cells[cell] == nullptr) {
      throw InvalidOperationError("no cell template for markup unit " +
                                  std::to_string(assignment.value.unit));
    }
    sink.template_assignment(i, std::move(resolved), cells[cell]());
  }
}

// Runs each step as it is resolved, keeping none.
class RunAtOnce {
 public:
  explicit RunAtOnce(Build& build) : build_(build) {}

  const rtti::Type& creation(const Creation& creation) {
    // Earlier steps have already changed the build if a later one fails to resolve; a kept unit
    // resolves completely before it changes anything.
    creation.apply(build_);
    return creation.type();
  }
  void created() { build_.attach_name_scope(); }
  void naming(const Naming& naming) { naming.apply(build_); }
  void field(const FieldStore& field) { field.apply(build_); }
  void assignment(std::size_t, const Assignment& assignment) { assignment.apply(build_); }
  void template_assignment(std::size_t, const Assignment& assignment, const CellTemplateFactory& cells) {
    assignment.apply_template(build_, cells);
  }

 private:
  Build& build_;
};

}  // namespace

// Keeps each step as it is resolved.
class UnitKeeper {
 public:
  UnitKeeper(Unit& unit, const UnitText& text) : unit_(unit) {
    unit_.creations_.reserve(text.creations.size());
    unit_.names_.reserve(text.names.size());
    unit_.assigns_.reserve(text.assigns.size());
  }

  const rtti::Type& creation(Creation creation) {
    unit_.creations_.push_back(std::move(creation));
    // Refers to the registered type, not to the stored step, so it stays valid when the vector
    // grows.
    return unit_.creations_.back().type();
  }
  // Nothing to keep: Unit::apply attaches the name scope itself.
  void created() {}
  void naming(Naming naming) { unit_.names_.push_back(std::move(naming)); }
  void field(FieldStore field) { unit_.fields_.push_back(field); }
  void assignment(std::size_t, Assignment assignment) { unit_.assigns_.push_back(std::move(assignment)); }
  void template_assignment(std::size_t index, Assignment assignment, CellTemplateFactory cells) {
    unit_.assigns_.push_back(std::move(assignment));
    // Indices arrive in ascending order, which Unit::apply relies on.
    unit_.factories_.emplace_back(index, std::move(cells));
  }

 private:
  Unit& unit_;
};

Unit Unit::resolve_page(const PageText& page, const UnitText& unit, std::span<const CellFactoryMaker> cells,
                        const rtti::Type& page_type) {
  return resolve(page, unit, cells, page_type, true);
}

Unit Unit::resolve_cell(const PageText& page, const UnitText& unit, std::span<const CellFactoryMaker> cells,
                        const rtti::Type& page_type) {
  return resolve(page, unit, cells, page_type, false);
}

Unit Unit::resolve(const PageText& page, const UnitText& unit, std::span<const CellFactoryMaker> cells,
                   const rtti::Type& page_type, bool page_unit) {
  Unit resolved;
  UnitKeeper keeper(resolved, unit);
  resolve_steps(page, unit, cells, page_type, page_unit, keeper);
  return resolved;
}

void Unit::apply(Build& build) const {
  for (const Creation& creation : creations_) {
    creation.apply(build);
  }
  build.attach_name_scope();
  for (const Naming& name : names_) {
    name.apply(build);
  }
  for (const FieldStore& field : fields_) {
    field.apply(build);
  }
  // Walks both lists together. With factories at indices 1 and 3 of four assignments, 0 and 2 are
  // applied plainly, and the cursor moves on after 1 and after 3.
  auto factory = factories_.begin();
  for (std::size_t i = 0; i < assigns_.size(); ++i) {
    if (factory != factories_.end() && factory->first == i) {
      assigns_[i].apply_template(build, factory->second);
      ++factory;
    } else {
      assigns_[i].apply(build);
    }
  }
}

// --- UnitSteps ---

UnitSteps::UnitSteps(const PageText& page, const UnitText& unit, std::span<const CellFactoryMaker> cells,
                     bool page_unit)
    : page_(page), unit_(unit), cells_(cells), page_unit_(page_unit) {}

void UnitSteps::run(Build& build, const rtti::Type& page_type) {
  // exchange lets exactly one caller in, even when several threads start together. The flag stays
  // set if that build throws, so the next call takes the kept route.
  if (!built_.exchange(true)) {
    RunAtOnce runner(build);
    resolve_steps(page_, unit_, cells_, page_type, page_unit_, runner);
    return;
  }
  // Concurrent callers wait here until the steps are resolved. If resolving throws, the next call
  // tries again. The page type of the successful call is built into the kept steps, so later calls
  // must pass the same one.
  std::call_once(keep_, [&] {
    kept_.emplace(page_unit_ ? Unit::resolve_page(page_, unit_, cells_, page_type)
                             : Unit::resolve_cell(page_, unit_, cells_, page_type));
  });
  kept_->apply(build);
}

}  // namespace platform::markup::compiled
