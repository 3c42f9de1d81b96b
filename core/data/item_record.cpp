/*
 * Supplies the fallback text for a record without details and registers the record's members as
 * named properties. All of them can be read and set except the fallback text, which is worked out
 * from the details at each call.
 */
#include "core/data/item_record.h"

#include "platform/rtti/builder.h"

namespace varrowick {

// Both absent and empty details give the default text, while a single space is returned unchanged.
std::string ItemRecord::DetailsOrDefault() const {
  return Details && !Details->empty() ? *Details : std::string(kDefaultDetailsText);
}

// Pages bind to the record's members by name.
PLATFORM_RTTI_REGISTER(ItemRecord, "Varrowick.ItemRecord", "Varrowick") {
  // The quoted names are what bindings look up, so they must stay the same if a C++ member is
  // renamed. Each setter assigns only its own member: setting Quantity leaves WholeQuantity as it
  // was. DetailsOrDefault has no setter because it is computed.
  type.constructor()
      .property("ReferenceId", &ItemRecord::ReferenceId,
                [](ItemRecord& r, std::optional<std::int32_t> v) { r.ReferenceId = v; })
      .property("Id", &ItemRecord::Id, [](ItemRecord& r, std::optional<std::int32_t> v) { r.Id = v; })
      .property("Title", &ItemRecord::Title,
                [](ItemRecord& r, std::optional<std::string> v) { r.Title = std::move(v); })
      .property("AuxNumber", &ItemRecord::AuxNumber,
                [](ItemRecord& r, std::optional<std::int32_t> v) { r.AuxNumber = v; })
      .property("DetailsOrDefault", &ItemRecord::DetailsOrDefault)
      .property("Details", &ItemRecord::Details,
                [](ItemRecord& r, std::optional<std::string> v) { r.Details = std::move(v); })
      .property("Quantity", &ItemRecord::Quantity,
                [](ItemRecord& r, std::optional<double> v) { r.Quantity = v; })
      .property("WholeQuantity", &ItemRecord::WholeQuantity,
                [](ItemRecord& r, std::optional<std::int32_t> v) { r.WholeQuantity = v; })
      .property("ModifiedAt", &ItemRecord::ModifiedAt,
                [](ItemRecord& r, std::optional<std::string> v) { r.ModifiedAt = std::move(v); })
      .property("AuxText", &ItemRecord::AuxText,
                [](ItemRecord& r, std::optional<std::string> v) { r.AuxText = std::move(v); })
      .property("Barcode", &ItemRecord::Barcode,
                [](ItemRecord& r, std::optional<std::string> v) { r.Barcode = std::move(v); });
}

}  // namespace varrowick
