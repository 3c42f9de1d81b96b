/*
 * Exports the line layer's class under its native name through a namespace-scope object; no call
 * is needed.
 */
#include "ios/renderers/border_line_layer.h"

#include "platform/uikit/ns_object.h"

namespace varrowick::ios {
namespace {

const platform::uikit::NativeExport<BorderLineLayer> kExported(BorderLineLayer::kNativeClassName);

}  // namespace
}  // namespace varrowick::ios
