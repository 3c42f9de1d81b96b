#pragma once

namespace platform::ui {

// Which way a binding moves values: Default takes the bound property's default mode.
enum class BindingMode { Default = 0, TwoWay = 1, OneWay = 2, OneWayToSource = 3, OneTime = 4 };

}  // namespace platform::ui
