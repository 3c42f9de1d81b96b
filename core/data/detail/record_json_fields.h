/*
 * Pairs JSON names with pointers to members, one compile-time table per record type, so generic
 * code can pick Fields<R>, walk kTable and visit each Member to reach the value in a given record.
 * A member added to a record stays out of its table, and so out of this mapping, until a row is
 * added here.
 */
#pragma once
// The JSON shape of each record: its members in declaration order, by name. The JSON reader and writer
// both work from these tables. Internal to the JSON reader and writer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/data/item_list_answers.h"
#include "core/data/item_record.h"
#include "core/data/sign_in_response.h"
#include "core/data/submit_items_body.h"

namespace varrowick::detail::json_fields {

// The alternative held tells a visitor the member's exact type. Only the plain std::int32_t has no
// empty state; the optionals and the list pointer can be without a value. A member of another type
// does not compile in a table until its alternative is added.
template <class R>
using Member = std::variant<std::optional<std::string> R::*, std::optional<std::int32_t> R::*,
                            std::int32_t R::*, std::optional<double> R::*, ItemListPtr R::*>;

template <class R>
struct Field {
  std::string_view name;
  Member<R> member;
};

// Declared without a body, so using a record type that has no specialization fails at compile
// time.
template <class R>
struct Fields;

template <>
struct Fields<ItemRecord> {
  using R = ItemRecord;
  static constexpr const char* kWhat = "an item record";
  // The array size must follow the rows: too small does not compile, while too large compiles and
  // leaves trailing entries with an empty name and a null member pointer.
  static constexpr std::array<Field<R>, 10> kTable{{
      {"ReferenceId", &R::ReferenceId},
      {"Id", &R::Id},
      {"Title", &R::Title},
      {"AuxNumber", &R::AuxNumber},
      {"Details", &R::Details},  // the computed DetailsOrDefault is not written
      {"Quantity", &R::Quantity},
      {"WholeQuantity", &R::WholeQuantity},
      {"ModifiedAt", &R::ModifiedAt},
      {"AuxText", &R::AuxText},
      {"Barcode", &R::Barcode},
  }};
};

template <>
struct Fields<SubmitItemsBody> {
  using R = SubmitItemsBody;
  static constexpr const char* kWhat = "a submit body";
  static constexpr std::array<Field<R>, 2> kTable{{{"RequestValue", &R::RequestValue}, {"Items", &R::Items}}};
};

template <>
struct Fields<SignInResponse> {
  using R = SignInResponse;
  static constexpr const char* kWhat = "a sign-in answer";
  static constexpr std::array<Field<R>, 7> kTable{{
      {"AccountId", &R::AccountId},
      {"DisplayName", &R::DisplayName},
      {"RequestValue", &R::RequestValue},
      {"Role", &R::Role},
      {"Message", &R::Message},
      {"Status", &R::Status},
      {"ResultValue", &R::ResultValue},
  }};
};

template <>
struct Fields<SmallRecord1> {
  using R = SmallRecord1;
  static constexpr const char* kWhat = "an item-list answer";
  static constexpr std::array<Field<R>, 4> kTable{
      {{"Message", &R::Message}, {"Items", &R::Items}, {"Result", &R::Result}, {"Note", &R::Note}}};
};

template <>
struct Fields<DataRecord2> {
  using R = DataRecord2;
  static constexpr const char* kWhat = "a paged item-list answer";
  static constexpr std::array<Field<R>, 6> kTable{{
      {"Offset", &R::Offset},
      {"Count", &R::Count},
      {"Message", &R::Message},
      {"Result", &R::Result},
      {"Items", &R::Items},
      {"Total", &R::Total},
  }};
};

}  // namespace varrowick::detail::json_fields
