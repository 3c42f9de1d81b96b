#pragma once
// The steps of one unit of a compiled page (a page, or a data template's cells), resolved from the
// page's constant tables (compiled_texts.h) in one pass, once per process; every build only runs them.

#include <atomic>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/markup/build_steps.h"
#include "platform/markup/compiled_texts.h"

namespace platform::markup::compiled {

// Makes the factory of a compiled cell-template class (cell_template_factory<Cells>).
using CellFactoryMaker = CellTemplateFactory (*)();

// The resolved steps of one unit.
class Unit {
 public:
  // The page unit: its root is `page_type`, which must be a kind of the markup's root element, and
  // its named elements are stored in the page's fields. `cells` has, for each unit that one of this
  // unit's data templates builds, the maker of its cell template's factory. MarkupError at the
  // position of the first step that does not resolve.
  static Unit resolve_page(const PageText& page, const UnitText& unit,
                           std::span<const CellFactoryMaker> cells, const rtti::Type& page_type);
  // A cell unit: its root is created by its first step; its handlers are methods of `page_type`.
  static Unit resolve_cell(const PageText& page, const UnitText& unit,
                           std::span<const CellFactoryMaker> cells, const rtti::Type& page_type);

  void apply(Build& build) const;

 private:
  static Unit resolve(const PageText& page, const UnitText& unit, std::span<const CellFactoryMaker> cells,
                      const rtti::Type& page_type, bool page_unit);

  friend class UnitKeeper;

  std::vector<Creation> creations_;
  std::vector<Naming> names_;
  std::vector<FieldStore> fields_;
  std::vector<Assignment> assigns_;
  // The data templates' cells, by the index of their assignment, in order.
  std::vector<std::pair<std::size_t, CellTemplateFactory>> factories_;
};

// The steps of one unit as its generated code holds them. The unit's first build resolves each step
// and runs it at once, as the run-time loader does, and keeps nothing: most pages are built once in a
// process, and what is run once is cheapest not kept. From its second build on (a list's cells, a page
// shown again) the unit's steps are resolved once more, kept, and then only run.
class UnitSteps {
 public:
  // `page_unit`: the page itself (see Unit::resolve_page), else a data template's cells.
  UnitSteps(const PageText& page, const UnitText& unit, std::span<const CellFactoryMaker> cells,
            bool page_unit);
  UnitSteps(const UnitSteps&) = delete;
  UnitSteps& operator=(const UnitSteps&) = delete;

  // Builds the unit into `build`; MarkupError at the position of a step that does not resolve.
  void run(Build& build, const rtti::Type& page_type);

 private:
  const PageText& page_;
  const UnitText& unit_;
  std::span<const CellFactoryMaker> cells_;
  bool page_unit_;
  std::atomic<bool> built_{false};
  std::once_flag keep_;
  std::optional<Unit> kept_;
};

}  // namespace platform::markup::compiled
