/*
 * Registers Person's constructor and its four properties, so that bindings can read and write them
 * by the names given here.
 */
#include "tests/platform/ui/test_view_models.h"

#include "platform/rtti/builder.h"

namespace platform::ui::testing {

PLATFORM_RTTI_REGISTER(Person, "Tests.Ui.Person", "Tests.Ui") {
  type.implements<INotifyPropertyChanged>()
      .constructor()
      .property("Name", &Person::name, &Person::set_name)
      .property("Count", &Person::count, &Person::set_count)
      .property("IsBusy", &Person::is_busy, &Person::set_is_busy)
      .property("Partner", &Person::partner, &Person::set_partner);
}

}  // namespace platform::ui::testing
