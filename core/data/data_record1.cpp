/*
 * Registers the record's default constructor and its two members under string names, each with a
 * setter, so they can be reached by name.
 */
#include "core/data/data_record1.h"

#include "platform/rtti/builder.h"

namespace varrowick {

PLATFORM_RTTI_REGISTER(DataRecord1, "Varrowick.DataRecord1", "Varrowick") {
  type.constructor()
      .property("Id", &DataRecord1::Id, [](DataRecord1& r, std::int32_t v) { r.Id = v; })
      .property("Title", &DataRecord1::Title,
                [](DataRecord1& r, std::optional<std::string> v) { r.Title = std::move(v); });
}

}  // namespace varrowick
