#pragma once
// The cell template of a list's data template: it builds one cell each time the list needs one. It
// keeps the objects around its data template (the template, the list, the list's ancestors up to the
// page, innermost first), where the cells' static-resource look-ups continue, and the page, which the
// cells' handlers target; it keeps neither alive. Compiled pages derive one class per list from it; the
// run-time loader has one of its own.

#include <memory>
#include <vector>

#include "platform/markup/build_steps.h"
#include "platform/markup/object_ref.h"

namespace platform::markup {

class CellTemplate {
 public:
  CellTemplate(std::vector<ObjectRef> parents, ObjectRef page)
      : parents_(std::move(parents)), page_(std::move(page)) {}
  virtual ~CellTemplate() = default;
  CellTemplate(const CellTemplate&) = delete;
  CellTemplate& operator=(const CellTemplate&) = delete;

  // A new cell, with a name scope of its own.
  virtual rtti::ObjectPtr BuildCell() const = 0;

  const std::vector<ObjectRef>& parents() const { return parents_; }
  const ObjectRef& page() const { return page_; }

 protected:
  // The build of one cell whose objects have these markup parents (PlanUnit::parents).
  Build begin_cell(std::span<const int> objects) const { return Build::for_cell(objects, parents_, page_); }

 private:
  std::vector<ObjectRef> parents_;
  ObjectRef page_;
};

// The factory of a compiled cell-template class.
template <class Cells>
CellTemplateFactory cell_template_factory() {
  return [](std::vector<ObjectRef> parents, ObjectRef page) -> std::shared_ptr<CellTemplate> {
    return std::make_shared<Cells>(std::move(parents), std::move(page));
  };
}

}  // namespace platform::markup
