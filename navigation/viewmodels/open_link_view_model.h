#pragma once
// A view model whose command opens the application's about link. Its title is the list menu's second
// entry.

#include <memory>

#include "core/viewmodels/view_model_base.h"
#include "platform/ui/binding/command.h"

namespace varrowick {

class OpenLinkViewModel : public ViewModelBase {
  PLATFORM_RTTI_OBJECT(OpenLinkViewModel)
 public:
  OpenLinkViewModel();

  // Opens the link without waiting; every view model's command runs the one shared action.
  const std::shared_ptr<platform::ui::ICommand>& OpenLinkCommand() const { return open_link_command_; }

 private:
  std::shared_ptr<platform::ui::ICommand> open_link_command_;
};

}  // namespace varrowick
