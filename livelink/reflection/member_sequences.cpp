// The lazy member sequences over a type and its base types.

#include "livelink/reflection/reflection_extensions.h"

namespace varrowick::livelink {

using platform::rtti::ConstructorInfo;
using platform::rtti::FieldInfo;
using platform::rtti::MethodInfo;
using platform::rtti::PropertyInfo;
using platform::rtti::Type;

namespace {

// A pointer to the Type member function that lists one kind of declared member, so that one walker
// serves both methods and properties.
template <class Member>
using Declared = const std::vector<std::shared_ptr<Member>>& (Type::*)() const;

// The members each type of the chain declares, walked in a loop from the type up.
template <class Member>
LazySequence<const Member*> declared_up_the_chain(const Type& type, Declared<Member> declared) {
  // The type is captured by reference and has to outlive the sequence and its walks.
  return LazySequence<const Member*>([&type, declared] {
    return [current = &type, declared, next = std::size_t{0}]() mutable -> std::optional<const Member*> {
      while (current != nullptr) {
        const auto& own = (current->*declared)();
        if (next < own.size()) {
          return own[next++].get();
        }
        // Going up resets the index. With two members on the type, none on its base and one on the
        // base above, the calls give items 0 and 1, then pass through the empty base and give item
        // 0 of the third type. At the end current stays null, so further calls keep giving none.
        current = current->base_type();
        next = 0;
      }
      return std::nullopt;
    };
  });
}

// The members `own` gives for the type, then the sequence that `rest` makes for its base type.
template <class Member, class Own>
LazySequence<const Member*> own_then_base(const Type& type, Own own,
                                          LazySequence<const Member*> (*rest)(const Type&)) {
  using Iterator = typename LazySequence<const Member*>::Iterator;
  return LazySequence<const Member*>([&type, own, rest] {
    return [&type, members = std::optional<std::vector<const Member*>>(), next = std::size_t{0}, own, rest,
            base = std::optional<Iterator>()]() mutable -> std::optional<const Member*> {
      // The own members are fetched on the first step of a walk and kept for the rest of it, so
      // the index below stays valid.
      if (!members) {
        members = own(type);
      }
      if (next < members->size()) {
        return (*members)[next++];
      }
      if (type.base_type() == nullptr) {
        return std::nullopt;
      }
      // The base walk begins only once the own members are used up, so a search that ends earlier
      // never touches the base types. It is kept between calls, since beginning it again would
      // repeat its first item.
      if (!base) {
        base = rest(*type.base_type()).begin();
      }
      if (*base == std::default_sentinel) {
        return std::nullopt;
      }
      // begin() has already computed the current item, so it is copied out before the increment
      // overwrites it.
      const Member* member = **base;
      ++*base;
      return member;
    };
  });
}

}  // namespace

LazySequence<const MethodInfo*> ReflectionExtensions::GetAllMethods(const Type& type) {
  return declared_up_the_chain<MethodInfo>(type, &Type::declared_methods);
}

LazySequence<const MethodInfo*> ReflectionExtensions::GetAllMethodsRecursive(const Type& type) {
  auto declared = [](const Type& t) {
    std::vector<const MethodInfo*> methods;
    for (const auto& method : t.declared_methods()) {
      methods.push_back(method.get());
    }
    return methods;
  };
  // Passing this same function as the rest nests one walk for each base type; the nesting ends at
  // the type without a base.
  return own_then_base<MethodInfo>(type, declared, &GetAllMethodsRecursive);
}

LazySequence<const PropertyInfo*> ReflectionExtensions::GetAllProperties(const Type& type) {
  return declared_up_the_chain<PropertyInfo>(type, &Type::declared_properties);
}

LazySequence<const FieldInfo*> ReflectionExtensions::GetAllFields(const Type& type) {
  return own_then_base<FieldInfo>(
      type, [](const Type& t) { return t.fields(); }, &GetAllFields);
}

// The pointers are borrowed: the type's own shared pointers keep the constructors alive.
std::vector<const ConstructorInfo*> ReflectionExtensions::get_declared_constructors(const Type& type) {
  std::vector<const ConstructorInfo*> constructors;
  for (const auto& constructor : type.declared_constructors()) {
    constructors.push_back(constructor.get());
  }
  return constructors;
}

}  // namespace varrowick::livelink
