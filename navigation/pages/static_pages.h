#pragma once
// Two pages that show one fixed text each. The side menu opens StaticPage2 (and titles it); nothing opens
// StaticPage1.

#include "platform/ui/pages/page.h"

namespace varrowick {

class StaticPage1 : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(StaticPage1)
 public:
  StaticPage1();
  void BuildLayout();
  void LoadLayoutAtRunTime();
};

class StaticPage2 : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(StaticPage2)
 public:
  StaticPage2();
  void BuildLayout();
  void LoadLayoutAtRunTime();
};

// Three small operations that nothing calls.
class StaticHelper {
 public:
  StaticHelper() = default;
  // Calls do_nothing and returns.
  static void prepare() { do_nothing(); }
  static void do_nothing() {}
};

}  // namespace varrowick
