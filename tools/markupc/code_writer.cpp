#include "tools/markupc/code_writer.h"

#include <concepts>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace markupc {
namespace {

using namespace platform::markup;

std::string quoted(const std::string& text) {
  std::string out(1, '"');
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\%03o",
                        static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// "c12": a name with a number (appended, so no temporary text is inserted into another).
std::string numbered(const char* stem, std::integral auto number) {
  std::string out = stem;
  out += std::to_string(number);
  return out;
}

// The enumerators of the plan as the generated code names them, in declaration order.
constexpr const char* kCreateKinds[] = {"Instance", "Binding", "TypedTemplate"};
constexpr const char* kMemberKinds[] = {"Property", "Attached", "Content", "SetterProperty", "SetterValue"};
constexpr const char* kValueKinds[] = {"Text",         "Object", "Binding",     "Null",
                                       "StaticMember", "Type",   "TemplateBody"};
static_assert(static_cast<int>(CreateKind::TypedTemplate) == 2);
static_assert(static_cast<int>(MemberKind::SetterValue) == 4);
static_assert(static_cast<int>(ValueKind::TemplateBody) == 6);

std::string create_kind(CreateKind kind) {
  return std::string("mk::CreateKind::") + kCreateKinds[static_cast<int>(kind)];
}
std::string member_kind(MemberKind kind) {
  return std::string("mk::MemberKind::") + kMemberKinds[static_cast<int>(kind)];
}
std::string value_kind(ValueKind kind) {
  return std::string("mk::ValueKind::") + kValueKinds[static_cast<int>(kind)];
}

// A one-line account of an assignment for the comment above it: "Label.Text = {Binding Title}".
std::string describe_assignment(const AssignStep& step, const std::map<int, std::string>& kinds) {
  const MemberRef& member = step.member;
  std::string out = kinds.at(step.target) + ".";
  switch (member.kind) {
    case MemberKind::Property:
      out += member.name;
      break;
    case MemberKind::Attached:
      out += member.owner.written + "." + member.name;
      break;
    case MemberKind::Content:
      out += member.key.empty() ? std::string("(content)") : std::string("[") + member.key + "]";
      break;
    case MemberKind::SetterProperty:
      out += "Property";
      break;
    case MemberKind::SetterValue:
      out += std::string("Value (") + member.name + ")";
      break;
  }
  out += step.early ? " = (early) " : " = ";
  const ValueRef& value = step.value;
  switch (value.kind) {
    case ValueKind::Text: {
      std::string text = value.text.size() > 40 ? value.text.substr(0, 40) + "..." : value.text;
      for (char& c : text) {
        c = (c == '\n' || c == '\r') ? ' ' : c;
      }
      out += std::string("\"") + text + "\"";
      break;
    }
    case ValueKind::Object:
      out += kinds.at(value.object);
      break;
    case ValueKind::Binding:
      out += kinds.at(value.object);
      break;
    case ValueKind::Null:
      out += "{x:Null}";
      break;
    case ValueKind::StaticMember:
      out += std::string("{x:Static ") + value.type.written + "." + value.text + "}";
      break;
    case ValueKind::Type:
      out += std::string("{x:Type ") + value.type.written + "}";
      break;
    case ValueKind::TemplateBody:
      out += "cells (data template)";
      break;
  }
  return out;
}

// "{.object = 1, .type = &kTypes[3]}": an aggregate of the compiled tables, written by the members that
// differ from their defaults, in declaration order.
class Designated {
 public:
  Designated& add(const char* member, const std::string& value) {
    out_ += out_.empty() ? "." : ", .";
    out_ += member;
    out_ += " = ";
    out_ += value;
    return *this;
  }
  Designated& text(const char* member, const std::string& value) {
    return value.empty() ? *this : add(member, view(value));
  }
  Designated& number(const char* member, long value, long fallback) {
    return value == fallback ? *this : add(member, std::to_string(value));
  }
  Designated& flag(const char* member, bool value) { return value ? add(member, "true") : *this; }
  // Code as it is ("&kTypes[3]"), left out when empty.
  Designated& code(const char* member, const std::string& code) {
    return code.empty() ? *this : add(member, code);
  }
  // A nested aggregate, left out when all its members have their defaults.
  Designated& part(const char* member, const Designated& nested) {
    return nested.out_.empty() ? *this : add(member, nested.str());
  }
  Designated& at(SourcePosition position) { return add("position", place(position)); }

  std::string str() const {
    std::string out(1, '{');
    out += out_;
    out += '}';
    return out;
  }

  // A text constant: the whole text, also past a NUL.
  static std::string view(const std::string& text) { return quoted(text) + "sv"; }
  static std::string place(SourcePosition at) {
    std::string out(1, '{');
    out += std::to_string(at.line);
    out += ", ";
    out += std::to_string(at.column);
    out += '}';
    return out;
  }

 private:
  std::string out_;
};

class Writer {
 public:
  Writer(const Plan& plan, const PageOptions& options) : plan_(plan), options_(options) {}

  std::string write() {
    collect_types();
    out_ << "// Generated by markupc from " << options_.source_name << "; do not edit.\n"
         << "#include " << quoted(options_.header) << "\n\n"
         << "#include <string_view>\n\n"
         << "#include \"platform/markup/compiled_page.h\"\n\n"
         << "namespace {\n\n"
         << "namespace mk = ::platform::markup;\n"
         << "namespace mc = ::platform::markup::compiled;\n"
         << "using namespace std::string_view_literals;\n\n";
    write_types();
    write_scopes();
    out_ << "constexpr mc::PageText kPage{" << (plan_.namespaces.empty() ? "{}" : "kScopes") << "};\n\n";
    for (std::size_t u = 0; u < plan_.units.size(); ++u) {
      write_unit(u);
    }
    for (std::size_t u = 1; u < plan_.units.size(); ++u) {
      if (plan_.units[u].template_class.empty()) {
        out_ << "// The cells of a data template (line " << plan_.units[u].root_position.line << ").\n"
             << "class " << cell_class(u) << " final : public mk::CellTemplate {\n"
             << " public:\n  using mk::CellTemplate::CellTemplate;\n"
             << "  ::platform::rtti::ObjectPtr BuildCell() const override;\n};\n\n";
      }
    }
    out_ << "}  // namespace\n\n";
    for (std::size_t u = 1; u < plan_.units.size(); ++u) {
      if (!plan_.units[u].template_class.empty()) {
        out_ << "class " << cell_class(u) << " final : public ::platform::markup::CellTemplate {\n"
             << " public:\n  using ::platform::markup::CellTemplate::CellTemplate;\n"
             << "  ::platform::rtti::ObjectPtr BuildCell() const override;\n};\n\n";
      }
    }
    out_ << "PLATFORM_MARKUP_RESOURCE(" << quoted(options_.module) << ", " << quoted(options_.resource_path)
         << ", " << options_.class_name << ");\n\n";
    write_build_layout();
    write_load_layout();
    for (std::size_t u = 1; u < plan_.units.size(); ++u) {
      write_build_cell(u);
    }
    return out_.str();
  }

 private:
  // --- The types the markup names, each once ---

  static std::string type_key(const TypeRef& type) {
    std::string key = type.written;
    for (const auto& candidate : type.candidates) {
      key += '\0';
      key += candidate;
    }
    return key;
  }

  void note_type(const TypeRef& type) {
    if (!type.candidates.empty() && type_indices_.emplace(type_key(type), type_names_.size()).second) {
      type_names_.push_back(&type);
    }
  }

  void collect_types() {
    note_type(plan_.units.front().root_type);
    for (const PlanUnit& unit : plan_.units) {
      for (const auto& step : unit.creations) {
        note_type(step.type);
      }
      for (const auto& step : unit.assigns) {
        note_type(step.member.owner);
        note_type(step.value.type);
      }
    }
  }

  // The entry of a type in kTypes ("&kTypes[3]"); empty for none.
  std::string type_entry(const TypeRef& type) const {
    if (type.candidates.empty()) {
      return {};
    }
    return "&kTypes[" + std::to_string(type_indices_.at(type_key(type))) + "]";
  }

  void write_types() {
    if (type_names_.empty()) {
      return;
    }
    out_ << "// The types the markup names, each once: as written, and the full names it may have.\n";
    for (std::size_t i = 0; i < type_names_.size(); ++i) {
      out_ << "constexpr std::string_view kCandidates" << i << "[] = {";
      const auto& candidates = type_names_[i]->candidates;
      for (std::size_t c = 0; c < candidates.size(); ++c) {
        out_ << (c ? ", " : "") << Designated::view(candidates[c]);
      }
      out_ << "};\n";
    }
    out_ << "constexpr mc::TypeText kTypes[] = {\n";
    for (std::size_t i = 0; i < type_names_.size(); ++i) {
      out_ << "    {" << Designated::view(type_names_[i]->written) << ", kCandidates" << i << "},\n";
    }
    out_ << "};\n\n";
  }

  void write_scopes() {
    if (plan_.namespaces.empty()) {
      return;
    }
    out_ << "// The namespace scopes of the steps.\n";
    for (std::size_t i = 0; i < plan_.namespaces.size(); ++i) {
      const ScopeLink& link = plan_.namespaces[i];
      if (link.declarations.empty()) {
        continue;
      }
      out_ << "constexpr mc::Declaration kDeclarations" << i << "[] = {";
      bool first = true;
      for (const auto& [prefix, name] : link.declarations) {
        out_ << (first ? "" : ", ") << "{" << Designated::view(prefix) << ", " << Designated::view(name)
             << "}";
        first = false;
      }
      out_ << "};\n";
    }
    out_ << "constexpr mc::ScopeText kScopes[] = {\n";
    for (std::size_t i = 0; i < plan_.namespaces.size(); ++i) {
      const ScopeLink& link = plan_.namespaces[i];
      Designated scope;
      scope.number("parent", link.parent, -1);
      if (!link.declarations.empty()) {
        scope.add("declarations", numbered("kDeclarations", i));
      }
      out_ << "    " << scope.str() << ",\n";
    }
    out_ << "};\n\n";
  }

  // --- The steps of one unit ---

  static std::string unit_name(const char* stem, std::size_t unit) { return numbered(stem, unit); }

  void write_unit(std::size_t u) {
    const PlanUnit& unit = plan_.units[u];
    std::map<int, std::string> kinds{{0, unit.root_type.written}};
    for (const auto& step : unit.creations) {
      kinds[step.object] =
          step.kind == CreateKind::Binding ? std::string("{Binding ") + step.path + "}" : step.type.written;
    }
    if (u == 0) {
      out_ << "// The page.\n";
    } else {
      out_ << "// The cells of the data template at line " << unit.root_position.line << ".\n";
    }
    out_ << "constexpr int " << unit_name("kParents", u) << "[] = {";
    for (std::size_t i = 0; i < unit.parents.size(); ++i) {
      out_ << (i ? ", " : "") << unit.parents[i];
    }
    out_ << "};\n";
    for (std::size_t i = 0; i < unit.creations.size(); ++i) {
      const auto& arguments = unit.creations[i].arguments;
      if (arguments.empty()) {
        continue;
      }
      out_ << "constexpr mc::ArgumentText " << unit_name("kArguments", u) << "_" << i << "[] = {";
      for (std::size_t a = 0; a < arguments.size(); ++a) {
        out_ << (a ? ", " : "") << "{" << Designated::view(arguments[a].name) << ", "
             << Designated::view(arguments[a].text) << ", " << Designated::place(arguments[a].position)
             << "}";
      }
      out_ << "};\n";
    }
    if (!unit.creations.empty()) {
      out_ << "constexpr mc::CreationText " << unit_name("kCreations", u) << "[] = {\n";
      for (std::size_t i = 0; i < unit.creations.size(); ++i) {
        const CreateStep& step = unit.creations[i];
        Designated creation;
        creation.number("object", step.object, 0);
        if (step.kind != CreateKind::Instance) {
          creation.add("kind", create_kind(step.kind));
        }
        creation.code("type", type_entry(step.type));
        if (!step.arguments.empty()) {
          creation.add("arguments", unit_name("kArguments", u) + "_" + std::to_string(i));
        }
        creation.text("text", step.text)
            .text("path", step.path)
            .text("mode", step.mode)
            .text("string_format", step.string_format)
            .number("namespaces", step.namespaces, 0)
            .at(step.position);
        out_ << "    // " << kinds[step.object] << " (line " << step.position.line << ")\n"
             << "    " << creation.str() << ",\n";
      }
      out_ << "};\n";
    }
    if (!unit.names.empty()) {
      out_ << "constexpr mc::NameText " << unit_name("kNames", u) << "[] = {\n";
      for (const auto& step : unit.names) {
        Designated name;
        name.number("object", step.object, 0).text("name", step.name).at(step.position);
        out_ << "    " << name.str() << ",\n";
      }
      out_ << "};\n";
    }
    if (!unit.assigns.empty()) {
      out_ << "constexpr mc::AssignmentText " << unit_name("kAssignments", u) << "[] = {\n";
      for (const auto& step : unit.assigns) {
        const MemberRef& member = step.member;
        const ValueRef& value = step.value;
        Designated member_text;
        if (member.kind != MemberKind::Property) {
          member_text.add("kind", member_kind(member.kind));
        }
        member_text.text("name", member.name).code("owner", type_entry(member.owner)).text("key", member.key);
        Designated value_text;
        if (value.kind != ValueKind::Text) {
          value_text.add("kind", value_kind(value.kind));
        }
        value_text.text("text", value.text)
            .number("object", value.object, -1)
            .code("type", type_entry(value.type))
            .number("unit", value.unit, -1);
        Designated assignment;
        assignment.number("target", step.target, 0)
            .part("member", member_text)
            .part("value", value_text)
            .number("namespaces", step.namespaces, 0)
            .at(step.position)
            .flag("early", step.early)
            .flag("clear_first", step.clear_first);
        out_ << "    // " << describe_assignment(step, kinds) << " (line " << step.position.line << ")\n"
             << "    " << assignment.str() << ",\n";
      }
      out_ << "};\n";
    }
    Designated text;
    text.add("parents", unit_name("kParents", u));
    if (u == 0) {
      text.code("root_type", type_entry(unit.root_type))
          .add("root_position", Designated::place(unit.root_position));
    }
    if (!unit.creations.empty()) {
      text.add("creations", unit_name("kCreations", u));
    }
    if (!unit.names.empty()) {
      text.add("names", unit_name("kNames", u));
    }
    if (!unit.assigns.empty()) {
      text.add("assigns", unit_name("kAssignments", u));
    }
    out_ << "constexpr mc::UnitText " << unit_name("kUnit", u) << text.str() << ";\n\n";
  }

  // --- The functions ---

  std::string cell_class(std::size_t unit) const {
    const auto& name = plan_.units[unit].template_class;
    return name.empty() ? numbered("CellTemplate", unit) : options_.class_name + "::" + name;
  }

  std::string page_type() const {
    return std::string("::platform::rtti::type_of<") + options_.class_name + ">()";
  }

  // The makers of the cell templates that the unit's data templates build, by unit ("kCells"), or "{}".
  std::string write_cells(const PlanUnit& unit) {
    std::map<int, std::string> cells;
    for (const auto& step : unit.assigns) {
      if (step.value.kind == ValueKind::TemplateBody) {
        cells[step.value.unit] = cell_class(static_cast<std::size_t>(step.value.unit));
      }
    }
    if (cells.empty()) {
      return "{}";
    }
    out_ << "  static constexpr mk::compiled::CellFactoryMaker kCells[] = {";
    for (int u = 0; u <= cells.rbegin()->first; ++u) {
      auto found = cells.find(u);
      out_ << (u ? ", " : "")
           << (found == cells.end() ? std::string("nullptr")
                                    : "&mk::cell_template_factory<" + found->second + ">");
    }
    out_ << "};\n";
    return "kCells";
  }

  void write_build_layout() {
    const PlanUnit& unit = plan_.units.front();
    out_ << "void " << options_.class_name << "::BuildLayout() {\n"
         << "  namespace mk = ::platform::markup;\n"
         << "  if (mk::MarkupLoader::provides_markup(" << quoted(options_.module) << ", "
         << quoted(options_.resource_path) << ", *this)) {\n"
         << "    LoadLayoutAtRunTime();\n    return;\n  }\n";
    std::string cells = write_cells(unit);
    out_ << "  static mk::compiled::UnitSteps steps(::kPage, ::kUnit0, " << cells << ", true);\n"
         << "  mk::Build b = mk::Build::for_page(*this, ::kParents0);\n"
         << "  steps.run(b, " << page_type() << ");\n}\n\n";
  }

  void write_load_layout() {
    const PlanUnit& unit = plan_.units.front();
    out_ << "void " << options_.class_name << "::LoadLayoutAtRunTime() {\n"
         << "  namespace mk = ::platform::markup;\n"
         << "  mk::MarkupLoader::load_for_type(*this, " << page_type() << ");\n";
    if (!unit.names.empty()) {
      out_ << "  static const mk::NamedFields fields = mk::NamedFields::resolve(" << page_type() << ", {";
      for (std::size_t i = 0; i < unit.names.size(); ++i) {
        out_ << (i ? ", " : "") << "{" << unit.names[i].object << ", " << quoted(unit.names[i].name) << ", "
             << Designated::place(unit.names[i].position) << "}";
      }
      out_ << "});\n  fields.rebind(*this);\n";
    }
    out_ << "}\n\n";
  }

  void write_build_cell(std::size_t u) {
    const PlanUnit& unit = plan_.units[u];
    out_ << "::platform::rtti::ObjectPtr " << cell_class(u) << "::BuildCell() const {\n"
         << "  namespace mk = ::platform::markup;\n";
    std::string cells = write_cells(unit);
    out_ << "  static mk::compiled::UnitSteps steps(::kPage, ::" << unit_name("kUnit", u) << ", " << cells
         << ", false);\n"
         << "  mk::Build b = begin_cell(::" << unit_name("kParents", u) << ");\n"
         << "  steps.run(b, " << page_type() << ");\n  return b.root();\n}\n\n";
  }

  const Plan& plan_;
  const PageOptions& options_;
  std::ostringstream out_;
  std::vector<const TypeRef*> type_names_;
  std::map<std::string, std::size_t> type_indices_;
};

}  // namespace

std::string write_page(const Plan& plan, const PageOptions& options) {
  return Writer(plan, options).write();
}

}  // namespace markupc
