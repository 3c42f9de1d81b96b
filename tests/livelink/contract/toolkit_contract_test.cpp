// The live link reaches the toolkit's types and members by name only. These tests hold those names
// against what the real toolkit registers, so that a rename on either side fails here and not in a
// running link.

#include "livelink/reflection/toolkit_contract.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtti/type.h"

namespace varrowick::livelink {
namespace {

namespace contract = toolkit_contract;
using platform::rtti::Registry;
using platform::rtti::Type;

enum class Kind { Property, Field, Method };

// Whether `type` or one of its bases declares a member of this kind and name, whatever its visibility.
bool declares(const Type& type, Kind kind, std::string_view name) {
  const auto named = [name](const auto& members) {
    for (const auto& member : members) {
      if (member->name == name) {
        return true;
      }
    }
    return false;
  };
  for (const Type* current = &type; current != nullptr; current = current->base_type()) {
    if ((kind == Kind::Property && named(current->declared_properties())) ||
        (kind == Kind::Field && named(current->declared_fields())) ||
        (kind == Kind::Method && named(current->declared_methods()))) {
      return true;
    }
  }
  return false;
}

TEST(ToolkitContract, EveryModuleTheLinkTriesIsLoaded) {
  for (std::string_view module : contract::AssemblyNames) {
    EXPECT_NE(Registry::instance().find_assembly(module), nullptr) << module;
  }
}

TEST(ToolkitContract, TypesAreRegisteredUnderTheirNames) {
  for (std::string_view name :
       {contract::BindablePropertyType, contract::ResourceDictionaryType, contract::VisualElementType,
        contract::ApplicationType, contract::MarkupResourceAttributeType}) {
    const Type* type = Registry::instance().find_type(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->full_name().starts_with(contract::NamespacePrefix)) << name;
  }
}

TEST(ToolkitContract, MembersAreRegisteredOnTheirTypes) {
  struct Case {
    std::string_view type;
    Kind kind;
    std::string_view member;
  };
  const std::vector<Case> cases = {
      {contract::BindablePropertyType, Kind::Property, contract::BindablePropertyNameProperty},
      {contract::VisualElementType, Kind::Field, contract::BindableStoreField},
      {contract::VisualElementType, Kind::Method, contract::SetValueMethod},
      {contract::VisualElementType, Kind::Property, contract::ResourcesProperty},
      {contract::ApplicationType, Kind::Property, contract::ResourcesProperty},
      {contract::ResourceDictionaryType, Kind::Field, contract::MergedInstanceField},
      {contract::ResourceDictionaryType, Kind::Property, contract::MergedWithProperty},
      {contract::ResourceDictionaryType, Kind::Property, contract::MergedDictionariesProperty},
      {contract::MarkupResourceAttributeType, Kind::Property, contract::MarkupResourcePathProperty},
      {contract::MarkupResourceAttributeType, Kind::Property, contract::MarkupResourceTypeProperty},
  };
  for (const Case& c : cases) {
    const Type* type = Registry::instance().find_type(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    EXPECT_TRUE(declares(*type, c.kind, c.member)) << c.type << " has no " << c.member;
  }
}

// The merged dictionaries are a collection of the type the link names, with its add and remove methods.
TEST(ToolkitContract, MergedDictionariesAreTheNamedCollection) {
  const Type* dictionary = Registry::instance().find_type(contract::ResourceDictionaryType);
  ASSERT_NE(dictionary, nullptr);
  const Type* collection = nullptr;
  for (const auto* property : dictionary->properties()) {
    if (property->name == contract::MergedDictionariesProperty) {
      collection = property->property_type;
    }
  }
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->full_name(), contract::DictionaryCollectionType);
  EXPECT_TRUE(declares(*collection, Kind::Method, contract::CollectionAddMethod));
  EXPECT_TRUE(declares(*collection, Kind::Method, contract::CollectionRemoveMethod));
}

// A bindable property's static field is its name followed by the suffix the link appends.
TEST(ToolkitContract, BindablePropertyFieldsCarryTheSuffix) {
  const Type* element = Registry::instance().find_type(contract::VisualElementType);
  ASSERT_NE(element, nullptr);
  const std::string field = std::string("Opacity") + std::string(contract::BindablePropertyFieldSuffix);
  EXPECT_TRUE(declares(*element, Kind::Field, field));
}

}  // namespace
}  // namespace varrowick::livelink
