/*
 * Two macro lists pair a constant's name with a native class name, and each user passes its own
 * macro as X to turn the pairs into code. Here they become static member declarations; the source
 * file expands them again into definitions, which look up the handle by class name, and into
 * registrations. An entry such as X(LayerClass, "CALayer") therefore declares LayerClass, sets it
 * from class_handle("CALayer") and registers it as "LayerClass". Adding, renaming or removing a
 * handle is one edit in a list, though markup using an old name must follow.
 */
#pragma once
// ConstantsTable: fixed values that markup loaded at run time may refer to by name
// ({x:Static local:ConstantsTable.LayerClass}); the compiled code does not read them. Besides three texts
// it holds the native class handles of the classes the iOS head and its layers stand on.

#include <cstdint>
#include <string>

#include "platform/rtti/rtti.h"

// X(Name, native class name), in table order.
#define VARROWICK_UIKIT_CLASS_HANDLES(X)                 \
  X(ApplicationClass, "UIApplication")                   \
  X(ViewClass, "UIView")                                 \
  X(TextFieldClass, "UITextField")                       \
  X(LabelClass, "UILabel")                               \
  X(ButtonClass, "UIButton")                             \
  X(ImageViewClass, "UIImageView")                       \
  X(WindowClass, "UIWindow")                             \
  X(ViewControllerClass, "UIViewController")             \
  X(NavigationControllerClass, "UINavigationController") \
  X(ApplicationDelegateBaseClass, "NSObject")            \
  X(TableViewClass, "UITableView")                       \
  X(TableViewCellClass, "UITableViewCell")               \
  X(ScrollViewClass, "UIScrollView")                     \
  X(SearchBarClass, "UISearchBar")                       \
  X(SwitchClass, "UISwitch")                             \
  X(ActivityIndicatorClass, "UIActivityIndicatorView")   \
  X(AlertControllerClass, "UIAlertController")           \
  X(BarButtonItemClass, "UIBarButtonItem")               \
  X(ColorClass, "UIColor")                               \
  X(FontClass, "UIFont")                                 \
  X(ScreenClass, "UIScreen")                             \
  X(RendererBaseClass, "NSObject")                       \
  X(LayerOwnerBaseClass, "NSObject")                     \
  X(ResponderBaseClass, "NSObject")                      \
  X(TapGestureClass, "UITapGestureRecognizer")           \
  X(GestureRecognizerBaseClass, "NSObject")

// Names must be unique across both lists, because they become members of one class. Native class
// names may repeat: LayerDelegateClass here and ViewClass above are both looked up as "UIView".
#define VARROWICK_QUARTZ_CLASS_HANDLES(X)              \
  X(LayerClass, "CALayer")                             \
  X(ShapeLayerClass, "CAShapeLayer")                   \
  X(GradientLayerClass, "CAGradientLayer")             \
  X(LayerDelegateClass, "UIView")                      \
  X(TextLayerClass, "CATextLayer")                     \
  X(ScrollLayerClass, "CAScrollLayer")                 \
  X(ReplicatorLayerClass, "CAReplicatorLayer")         \
  X(TransformLayerClass, "CATransformLayer")           \
  X(EmitterLayerClass, "CAEmitterLayer")               \
  X(TiledLayerClass, "CATiledLayer")                   \
  X(AnimationClass, "CAAnimation")                     \
  X(BasicAnimationClass, "CABasicAnimation")           \
  X(KeyframeAnimationClass, "CAKeyframeAnimation")     \
  X(AnimationGroupClass, "CAAnimationGroup")           \
  X(TransitionClass, "CATransition")                   \
  X(SpringAnimationClass, "CASpringAnimation")         \
  X(TransactionClass, "CATransaction")                 \
  X(MediaTimingFunctionClass, "CAMediaTimingFunction") \
  X(DisplayLinkClass, "CADisplayLink")                 \
  X(PropertyAnimationClass, "CAPropertyAnimation")     \
  X(ValueFunctionClass, "CAValueFunction")             \
  X(MetalLayerClass, "CAMetalLayer")

namespace varrowick {

class ConstantsTable final : public platform::rtti::Object {
 public:
  // Every member declared here is static, so no instance is needed and none can be made.
  ConstantsTable() = delete;

  // The namespace prefix that compiled pages register for the markup's own namespace.
  static const std::string MarkupPrefix;
  // The registration walks the members in this same order, with each framework's text ahead of its
  // handles.
  static const std::string UIKitFramework;
// ClassName goes unused here: the declaration needs just the name, and the lookup text matters
// where the value is defined.
#define VARROWICK_DECLARE_HANDLE(Name, ClassName) static const std::int64_t Name;
  VARROWICK_UIKIT_CLASS_HANDLES(VARROWICK_DECLARE_HANDLE)
  static const std::string QuartzFramework;
  VARROWICK_QUARTZ_CLASS_HANDLES(VARROWICK_DECLARE_HANDLE)
#undef VARROWICK_DECLARE_HANDLE
};

}  // namespace varrowick
