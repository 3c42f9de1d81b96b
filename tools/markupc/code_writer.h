#pragma once
// Writes the C++ of a compiled page from its construction plan: the plan as constant tables (each type
// name once), BuildLayout (which resolves the page's table once and runs it), LoadLayoutAtRunTime, one
// cell-template class per data template with its BuildCell, and the module-level attribute that maps
// the page's markup resource path to the page's type.

#include <string>

#include "platform/markup/syntax/markup_plan.h"

namespace markupc {

struct PageOptions {
  std::string class_name;     // the page's C++ class, qualified: "varrowick::items::ItemsPage"
  std::string module;         // the run-time module of the page and of its markup resource
  std::string resource_path;  // the markup resource path of the page
  std::string header;         // the header that declares the page class, as included
  std::string source_name;    // the markup file, named in the generated file's first line
};

std::string write_page(const platform::markup::Plan& plan, const PageOptions& options);

}  // namespace markupc
