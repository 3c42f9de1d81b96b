#include <nlohmann/json.hpp>

#include "core/data/data_format_error.h"
#include "core/data/detail/record_json_fields.h"
#include "core/data/record_json.h"

namespace varrowick {
namespace {

using Writer = nlohmann::ordered_json;  // keeps members in the order written

template <class T>
Writer Value(const std::optional<T>& value) {
  return value ? Writer(*value) : Writer(nullptr);
}
Writer Value(std::int32_t value) {
  return Writer(value);
}
Writer Value(const std::string& text) {
  return Writer(text);
}
Writer Value(const ItemList& records);
Writer Value(const ItemListPtr& records) {
  return records ? Value(*records) : Writer(nullptr);
}

template <class R>
Writer Value(const R& record) {
  Writer object = Writer::object();
  for (const auto& field : detail::json_fields::Fields<R>::kTable) {
    std::visit([&](auto member) { object[std::string(field.name)] = Value(record.*member); }, field.member);
  }
  return object;
}

Writer Value(const ItemList& records) {
  Writer list = Writer::array();
  for (const auto& record : records) {
    // The reader takes no null entry, so writing one would only make text that cannot be read back.
    if (!record) {
      throw DataFormatError("a list of item records holds a null record");
    }
    list.push_back(Value(*record));
  }
  return list;
}

template <class T>
std::string Text(const T& value) {
  try {
    return Value(value).dump();
  } catch (const nlohmann::json::exception& e) {
    throw DataFormatError(std::string("record cannot be written as JSON: ") + e.what());
  }
}

}  // namespace

std::string to_json_text(const ItemRecord& record) {
  return Text(record);
}
std::string to_json_text(const ItemList& records) {
  return Text(records);
}
std::string to_json_text(const SubmitItemsBody& body) {
  return Text(body);
}

std::string submit_items_body_text(const std::optional<std::string>& request_value,
                                   std::string_view written_records) {
  // What Text(SubmitItemsBody) writes: its two members in order, the list written as it stands. (Built
  // by appending: an optimised build warns about inserting one text into another.)
  const auto& [request_value_field, items_field] = detail::json_fields::Fields<SubmitItemsBody>::kTable;
  std::string text = "{";
  text.append(Text(std::string(request_value_field.name))).append(":").append(Text(request_value));
  text.append(",").append(Text(std::string(items_field.name))).append(":").append(written_records);
  text.append("}");
  return text;
}
std::string to_json_text(const SignInResponse& response) {
  return Text(response);
}
std::string to_json_text(const SmallRecord1& answer) {
  return Text(answer);
}
std::string to_json_text(const DataRecord2& answer) {
  return Text(answer);
}

}  // namespace varrowick
