#pragma once
// The root of the native object model, and the registry of native class names through which the
// platform creates objects by name (the application delegate, exported renderers and layers).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::uikit {

class NSObject {
 public:
  virtual ~NSObject() = default;
  // The name the class is exported under, or empty for classes not exported.
  virtual std::string native_class_name() const { return {}; }
};

class NativeClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<NSObject>()>;

  static NativeClassRegistry& instance();

  // Registers a factory under an exported class name; a second registration of a name replaces the first.
  void register_class(std::string name, Factory factory);
  // A new object of the named class, or null when no class has that name.
  std::shared_ptr<NSObject> create(std::string_view name) const;
  bool contains(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  NativeClassRegistry() = default;
  struct Entry {
    std::string name;
    Factory factory;
  };
  std::vector<Entry> entries_;
};

// Exports class T under `name` at start-up: `static const NativeExport<MyClass> exported("MyClass");`
template <class T>
struct NativeExport {
  explicit NativeExport(const std::string& name) {
    NativeClassRegistry::instance().register_class(name, [] { return std::make_shared<T>(); });
  }
};

}  // namespace platform::uikit
