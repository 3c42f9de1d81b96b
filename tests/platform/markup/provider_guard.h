#pragma once
// Puts the markup providers back as the toolkit starts (none installed) before and after a test.

#include "platform/markup/markup_loader.h"
#include "platform/markup/resource_loader.h"

namespace tests::markup {

class ProviderGuard {
 public:
  ProviderGuard() { reset(); }
  ~ProviderGuard() { reset(); }
  ProviderGuard(const ProviderGuard&) = delete;
  ProviderGuard& operator=(const ProviderGuard&) = delete;

 private:
  static void reset() {
    platform::markup::MarkupLoader::set_markup_text_provider({});
    platform::markup::ResourceLoader::set_markup_provider({});
    platform::markup::ResourceLoader::query_provider_.reset();
  }
};

}  // namespace tests::markup
