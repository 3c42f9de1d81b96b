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
  for (std::string_view module : contract::kAssemblyNames) {
    EXPECT_NE(Registry::instance().find_assembly(module), nullptr) << module;
  }
}

TEST(ToolkitContract, TypesAreRegisteredUnderTheirNames) {
  for (std::string_view name :
       {contract::kBindablePropertyType, contract::kResourceDictionaryType, contract::kVisualElementType,
        contract::kApplicationType, contract::kMarkupResourceAttributeType}) {
    const Type* type = Registry::instance().find_type(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_TRUE(type->full_name().starts_with(contract::kNamespacePrefix)) << name;
  }
}

TEST(ToolkitContract, MembersAreRegisteredOnTheirTypes) {
  struct Case {
    std::string_view type;
    Kind kind;
    std::string_view member;
  };
  const std::vector<Case> cases = {
      {contract::kBindablePropertyType, Kind::Property, contract::kBindablePropertyNameProperty},
      {contract::kVisualElementType, Kind::Field, contract::kBindableStoreField},
      {contract::kVisualElementType, Kind::Method, contract::kSetValueMethod},
      {contract::kVisualElementType, Kind::Property, contract::kResourcesProperty},
      {contract::kApplicationType, Kind::Property, contract::kResourcesProperty},
      {contract::kResourceDictionaryType, Kind::Field, contract::MergedInstanceField},
      {contract::kResourceDictionaryType, Kind::Property, contract::kMergedWithProperty},
      {contract::kResourceDictionaryType, Kind::Property, contract::MergedDictionariesProperty},
      {contract::kMarkupResourceAttributeType, Kind::Property, contract::kMarkupResourcePathProperty},
      {contract::kMarkupResourceAttributeType, Kind::Property, contract::kMarkupResourceTypeProperty},
  };
  for (const Case& c : cases) {
    const Type* type = Registry::instance().find_type(c.type);
    ASSERT_NE(type, nullptr) << c.type;
    EXPECT_TRUE(declares(*type, c.kind, c.member)) << c.type << " has no " << c.member;
  }
}

// The merged dictionaries are a collection of the type the link names, with its add and remove methods.
TEST(ToolkitContract, MergedDictionariesAreTheNamedCollection) {
  const Type* dictionary = Registry::instance().find_type(contract::kResourceDictionaryType);
  ASSERT_NE(dictionary, nullptr);
  const Type* collection = nullptr;
  for (const auto* property : dictionary->properties()) {
    if (property->name == contract::MergedDictionariesProperty) {
      collection = property->property_type;
    }
  }
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->full_name(), contract::kDictionaryCollectionType);
  EXPECT_TRUE(declares(*collection, Kind::Method, contract::kCollectionAddMethod));
  EXPECT_TRUE(declares(*collection, Kind::Method, contract::kCollectionRemoveMethod));
}

// A bindable property's static field is its name followed by the suffix the link appends.
TEST(ToolkitContract, BindablePropertyFieldsCarryTheSuffix) {
  const Type* element = Registry::instance().find_type(contract::kVisualElementType);
  ASSERT_NE(element, nullptr);
  const std::string field = std::string("Opacity") + std::string(contract::kBindablePropertyFieldSuffix);
  EXPECT_TRUE(declares(*element, Kind::Field, field));
}

}  // namespace
}  // namespace varrowick::livelink
