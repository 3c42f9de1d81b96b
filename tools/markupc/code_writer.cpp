#include "tools/markupc/code_writer.h"

#include <concepts>
#include <cstdio>
#include <map>
#include <sstream>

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

std::string position(SourcePosition at) {
  std::ostringstream out;
  out << "{" << at.line << ", " << at.column << "}";
  return out.str();
}

std::string type_ref(const TypeRef& type) {
  if (type.candidates.empty()) {
    return "{}";
  }
  std::ostringstream out;
  out << "{" << quoted(type.written) << ", {";
  for (std::size_t i = 0; i < type.candidates.size(); ++i) {
    out << (i ? ", " : "") << quoted(type.candidates[i]);
  }
  out << "}}";
  return out.str();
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

// The aggregates are written whole, member by member in declaration order.
std::string create_step(const CreateStep& step) {
  std::ostringstream out;
  out << "{" << step.object << ", " << create_kind(step.kind) << ", " << type_ref(step.type) << ", {";
  for (std::size_t i = 0; i < step.arguments.size(); ++i) {
    const auto& argument = step.arguments[i];
    out << (i ? ", " : "") << "{" << quoted(argument.name) << ", " << quoted(argument.text) << ", "
        << position(argument.position) << "}";
  }
  out << "}, " << quoted(step.text) << ", " << quoted(step.path) << ", " << quoted(step.mode) << ", "
      << quoted(step.string_format) << ", " << step.namespaces << ", " << position(step.position) << "}";
  return out.str();
}

std::string assign_step(const AssignStep& step) {
  const MemberRef& member = step.member;
  const ValueRef& value = step.value;
  std::ostringstream out;
  out << "{" << step.target << ", {" << member_kind(member.kind) << ", " << quoted(member.name) << ", "
      << type_ref(member.owner) << ", " << quoted(member.key) << "}, {" << value_kind(value.kind) << ", "
      << quoted(value.text) << ", " << value.object << ", " << type_ref(value.type) << ", " << value.unit
      << "}, " << step.namespaces << ", " << position(step.position) << ", "
      << (step.early ? "true" : "false") << ", " << (step.clear_first ? "true" : "false") << "}";
  return out.str();
}

// "static const std::vector<int> objects{-1, 0, 1};": each object's markup parent.
std::string objects_of(const PlanUnit& unit) {
  std::ostringstream out;
  out << "  static const std::vector<int> objects{";
  for (std::size_t i = 0; i < unit.parents.size(); ++i) {
    out << (i ? ", " : "") << unit.parents[i];
  }
  out << "};\n";
  return out.str();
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

class Writer {
 public:
  Writer(const Plan& plan, const PageOptions& options) : plan_(plan), options_(options) {}

  std::string write() {
    out_ << "// Generated by markupc from " << options_.source_name << "; do not edit.\n"
         << "#include " << quoted(options_.header) << "\n\n"
         << "#include \"platform/markup/compiled_page.h\"\n\n"
         << "namespace {\n\n"
         << "namespace mk = ::platform::markup;\n\n";
    for (std::size_t i = 0; i < plan_.namespaces.size(); ++i) {
      const ScopeLink& link = plan_.namespaces[i];
      out_ << "const mk::NamespaceTable& namespaces" << i << "() {\n"
           << "  static const mk::NamespaceTable table = mk::compiled::namespaces({";
      bool first = true;
      for (const auto& [prefix, name] : link.declarations) {
        out_ << (first ? "" : ", ") << "{" << quoted(prefix) << ", " << quoted(name) << "}";
        first = false;
      }
      out_ << "}";
      if (link.parent >= 0) {
        out_ << ", " << namespaces_of(link.parent);
      }
      out_ << ");\n  return table;\n}\n\n";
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
  std::string cell_class(std::size_t unit) const {
    const auto& name = plan_.units[unit].template_class;
    return name.empty() ? numbered("CellTemplate", unit) : options_.class_name + "::" + name;
  }

  std::string page_type() const {
    return std::string("::platform::rtti::type_of<") + options_.class_name + ">()";
  }

  void write_build_layout() {
    const PlanUnit& unit = plan_.units.front();
    out_ << "void " << options_.class_name << "::BuildLayout() {\n"
         << "  namespace mk = ::platform::markup;\n"
         << "  if (mk::MarkupLoader::provides_markup(" << quoted(options_.module) << ", "
         << quoted(options_.resource_path) << ", *this)) {\n"
         << "    LoadLayoutAtRunTime();\n    return;\n  }\n"
         << "  static const ::platform::rtti::Type& page_type = mk::compiled::root_type(" << page_type()
         << ", " << type_ref(unit.root_type) << ", " << position(unit.root_position) << ");\n"
         << objects_of(unit) << "  mk::Build b = mk::Build::for_page(*this, objects);\n";
    write_steps(unit, true);
    out_ << "}\n\n";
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
             << position(unit.names[i].position) << "}";
      }
      out_ << "});\n  fields.rebind(*this);\n";
    }
    out_ << "}\n\n";
  }

  void write_build_cell(std::size_t u) {
    const PlanUnit& unit = plan_.units[u];
    out_ << "::platform::rtti::ObjectPtr " << cell_class(u) << "::BuildCell() const {\n"
         << "  namespace mk = ::platform::markup;\n"
         << "  static const ::platform::rtti::Type& page_type = " << page_type() << ";\n"
         << objects_of(unit) << "  mk::Build b = begin_cell(objects);\n";
    write_steps(unit, false);
    out_ << "  return b.root();\n}\n\n";
  }

  std::string namespaces_of(int index) const { return numbered("namespaces", index) + "()"; }

  std::string target_type(int target, bool page) const {
    return page && target == 0 ? std::string("page_type") : numbered("c", target) + ".type()";
  }

  void write_steps(const PlanUnit& unit, bool page) {
    std::map<int, std::string> kinds{{0, unit.root_type.written}};
    for (const auto& step : unit.creations) {
      kinds[step.object] =
          step.kind == CreateKind::Binding ? std::string("{Binding ") + step.path + "}" : step.type.written;
    }
    out_ << "  // Objects.\n";
    for (const auto& step : unit.creations) {
      std::string name = numbered("c", step.object);
      out_ << "  // " << kinds[step.object] << " (line " << step.position.line << ")\n";
      out_ << "  static const mk::Creation " << name << " = mk::Creation::resolve(" << create_step(step)
           << ", " << namespaces_of(step.namespaces) << ");\n"
           << "  " << name << ".apply(b);\n";
    }
    out_ << "  // Names.\n  b.attach_name_scope();\n";
    for (std::size_t i = 0; i < unit.names.size(); ++i) {
      const auto& step = unit.names[i];
      out_ << "  static const mk::Naming n" << i << " = mk::Naming::resolve({" << step.object << ", "
           << quoted(step.name) << ", " << position(step.position) << "});\n"
           << "  n" << i << ".apply(b);\n";
    }
    if (page) {
      for (std::size_t i = 0; i < unit.names.size(); ++i) {
        const auto& step = unit.names[i];
        out_ << "  static const mk::FieldStore f" << i << " = mk::FieldStore::resolve(page_type, {"
             << step.object << ", " << quoted(step.name) << ", " << position(step.position) << "}, "
             << target_type(step.object, page) << ");\n"
             << "  f" << i << ".apply(b);\n";
      }
    }
    out_ << "  // Values.\n";
    for (std::size_t i = 0; i < unit.assigns.size(); ++i) {
      const auto& step = unit.assigns[i];
      std::string name = numbered("a", i);
      out_ << "  // " << describe_assignment(step, kinds) << " (line " << step.position.line << ")\n";
      out_ << "  static const mk::Assignment " << name << " = mk::Assignment::resolve(" << assign_step(step)
           << ", " << target_type(step.target, page) << ", page_type, " << namespaces_of(step.namespaces);
      if (step.value.object >= 0) {
        out_ << ", &" << target_type(step.value.object, page);
      }
      out_ << ");\n";
      if (step.value.kind == ValueKind::TemplateBody) {
        out_ << "  " << name << ".apply_template(b, mk::cell_template_factory<"
             << cell_class(static_cast<std::size_t>(step.value.unit)) << ">());\n";
      } else {
        out_ << "  " << name << ".apply(b);\n";
      }
    }
  }

  const Plan& plan_;
  const PageOptions& options_;
  std::ostringstream out_;
};

}  // namespace

std::string write_page(const Plan& plan, const PageOptions& options) {
  return Writer(plan, options).write();
}

}  // namespace markupc
