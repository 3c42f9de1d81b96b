#pragma once
// Thin line views: BorderedLayout1 with a preset thickness and colour. The item detail page separates
// its sections with ThinLineView1; markup can create any of them by name.

#include "core/views/bordered_layouts.h"

namespace varrowick {

class ThinLineView1 : public BorderedLayout1 {
  PLATFORM_RTTI_OBJECT(ThinLineView1)
 public:
  ThinLineView1();
};

class ThinLineView2 : public BorderedLayout1 {
  PLATFORM_RTTI_OBJECT(ThinLineView2)
 public:
  ThinLineView2();
};

// As ThinLineView2, twice as thick.
class ThinLineView3 : public BorderedLayout1 {
  PLATFORM_RTTI_OBJECT(ThinLineView3)
 public:
  ThinLineView3();
};

class ThinLineView4 : public BorderedLayout1 {
  PLATFORM_RTTI_OBJECT(ThinLineView4)
 public:
  ThinLineView4();
};

class ThinLineView5 : public BorderedLayout1 {
  PLATFORM_RTTI_OBJECT(ThinLineView5)
 public:
  ThinLineView5();
};

// In the shared named colour.
class ThinLineView6 : public BorderedLayout1 {
  PLATFORM_RTTI_OBJECT(ThinLineView6)
 public:
  ThinLineView6();
};

}  // namespace varrowick
