#pragma once
// PlatformStyledView: a centred one-line label whose text says which of two platforms it runs on (iOS or
// Android); elsewhere it shows no text.

#include "platform/ui/views/text_views.h"

namespace varrowick {

class PlatformStyledView : public platform::ui::Label {
  PLATFORM_RTTI_OBJECT(PlatformStyledView)
 public:
  PlatformStyledView();
};

}  // namespace varrowick
