#pragma once
// The construction plan of a compiled page as the code that tools/markupc generates holds it: constant
// tables of plain texts and numbers, laid out as the plan's steps (syntax/markup_plan.h) are, so that a
// step is resolved from its table without being copied into a plan step first. A type is referred to
// by its entry in the page's table of types (each type name once); none is null.

#include <span>
#include <string_view>
#include <utility>

#include "platform/markup/syntax/markup_plan.h"

namespace platform::markup::compiled {

// A type that markup names: as written, and the full names it may have, tried in order.
struct TypeText {
  std::string_view written{};
  std::span<const std::string_view> candidates{};
};

struct ArgumentText {
  std::string_view name{};
  std::string_view text{};
  SourcePosition position{};
};

struct CreationText {
  int object = 0;
  CreateKind kind = CreateKind::Instance;
  const TypeText* type = nullptr;
  std::span<const ArgumentText> arguments{};
  std::string_view text{};
  std::string_view path{};
  std::string_view mode{};
  std::string_view string_format{};
  int namespaces = 0;
  SourcePosition position{};
};

struct NameText {
  int object = 0;
  std::string_view name{};
  SourcePosition position{};
};

struct MemberText {
  MemberKind kind = MemberKind::Property;
  std::string_view name{};
  const TypeText* owner = nullptr;
  std::string_view key{};
};

struct ValueText {
  ValueKind kind = ValueKind::Text;
  std::string_view text{};
  int object = -1;
  const TypeText* type = nullptr;
  int unit = -1;
};

struct AssignmentText {
  int target = 0;
  MemberText member{};
  ValueText value{};
  int namespaces = 0;
  SourcePosition position{};
  bool early = false;
  bool clear_first = false;
};

using Declaration = std::pair<std::string_view, std::string_view>;

// The declarations of one element in front of an earlier scope (-1: none).
struct ScopeText {
  int parent = -1;
  std::span<const Declaration> declarations{};
};

// What the units of one page share.
struct PageText {
  std::span<const ScopeText> scopes{};
};

struct UnitText {
  std::span<const int> parents{};       // each object's markup parent (PlanUnit::parents)
  const TypeText* root_type = nullptr;  // the page's markup root element
  SourcePosition root_position{};
  std::span<const CreationText> creations{};
  std::span<const NameText> names{};
  std::span<const AssignmentText> assigns{};
};

}  // namespace platform::markup::compiled
