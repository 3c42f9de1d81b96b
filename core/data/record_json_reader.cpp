// Reads records straight from the JSON parser's events, without building a document first: a large item
// list costs little more than scanning its text.

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "core/data/data_format_error.h"
#include "core/data/detail/record_json_fields.h"
#include "core/data/record_json.h"

namespace varrowick {
namespace {

using Json = nlohmann::json;

// Where the next JSON value goes: a member of a record, a whole record, or nowhere (skipped).
struct Slot {
  // The kind tells what target points to, and the handlers cast the void pointer on its word
  // alone. Text means optional<string>, Items means ItemListPtr. The slot_for overloads keep the
  // two matched, so a new kind needs an overload and a case in the switches below.
  enum class Kind { Skip, Text, OptionalInt, Int, OptionalDouble, Items, Record };
  using Resolve = Slot (*)(void* record, std::string_view key);

  Kind kind = Kind::Skip;
  void* target = nullptr;
  std::string_view name;       // of the member, for messages
  Resolve resolve = nullptr;   // Record: the slot of a member, by key
  const char* what = nullptr;  // Record: what it is, for messages
};

Slot slot_for(std::optional<std::string>& m, std::string_view name) {
  return {Slot::Kind::Text, &m, name};
}
Slot slot_for(std::optional<std::int32_t>& m, std::string_view name) {
  return {Slot::Kind::OptionalInt, &m, name};
}
Slot slot_for(std::int32_t& m, std::string_view name) {
  return {Slot::Kind::Int, &m, name};
}
Slot slot_for(std::optional<double>& m, std::string_view name) {
  return {Slot::Kind::OptionalDouble, &m, name};
}
Slot slot_for(ItemListPtr& m, std::string_view name) {
  return {Slot::Kind::Items, &m, name};
}

// Finds the member by a linear search of the record's field table, and overload resolution on the
// member's type then picks the kind. The slot carries the table's name, not key, which only views
// the parser's own string.
template <class R>
Slot member_slot(void* record, std::string_view key) {
  for (const auto& field : detail::json_fields::Fields<R>::kTable) {
    if (field.name == key) {
      return std::visit([&](auto member) { return slot_for(static_cast<R*>(record)->*member, field.name); },
                        field.member);
    }
  }
  return Slot{};  // unknown members are skipped
}

// The slot points at the record without owning it, so the record must stay in place until its
// members are read.
template <class R>
Slot record_slot(R& record) {
  return Slot{Slot::Kind::Record, &record, {}, &member_slot<R>, detail::json_fields::Fields<R>::kWhat};
}

// The range test comes before the cast because converting a double outside the target's range is
// undefined. 3e9 therefore gives no value, and 1e3 gives 1000.
std::optional<std::int32_t> int32(double n) {
  // 2.0 is an integer; 2.7 is not silently made one.
  if (std::trunc(n) == n && n >= std::numeric_limits<std::int32_t>::min() &&
      n <= std::numeric_limits<std::int32_t>::max()) {
    return static_cast<std::int32_t>(n);
  }
  return std::nullopt;
}

std::optional<std::int32_t> int32(std::int64_t n) {
  if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
    return static_cast<std::int32_t>(n);
  }
  return std::nullopt;
}

// Only the upper bound needs a test here, with the limit cast so that both sides are unsigned.
std::optional<std::int32_t> int32(std::uint64_t n) {
  if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return static_cast<std::int32_t>(n);
  }
  return std::nullopt;
}

// The parser's event handler: a stack with one frame per open object or array.
class RecordReader {
 public:
  explicit RecordReader(Slot root) : root_(root) {}

  // True when the whole text was the literal null.
  bool null_root() const { return null_root_; }

  // Clears the optional members, so a repeated key whose last value is null ends up absent.
  bool null() {
    Slot slot = Next();
    switch (slot.kind) {
      case Slot::Kind::Skip:
        return true;
      case Slot::Kind::Text:
        static_cast<std::optional<std::string>*>(slot.target)->reset();
        return true;
      case Slot::Kind::OptionalInt:
        static_cast<std::optional<std::int32_t>*>(slot.target)->reset();
        return true;
      case Slot::Kind::OptionalDouble:
        static_cast<std::optional<double>*>(slot.target)->reset();
        return true;
      case Slot::Kind::Items:
        static_cast<ItemListPtr*>(slot.target)->reset();
        return true;
      case Slot::Kind::Record:
        // Null is accepted for a record only as the whole text. Inside a list the stack is not
        // empty, so a null entry ends in unfit.
        if (stack_.empty()) {
          null_root_ = true;
          return true;
        }
        break;
      case Slot::Kind::Int:
        break;  // a plain integer cannot be absent
    }
    unfit(slot);
  }

  bool boolean(bool) { return skipped(Next()); }

  // The parser sends negative whole numbers here, other whole numbers to number_unsigned, and
  // those with a fraction or exponent to number_float. Each passes both forms on: 3000000000 has
  // no 32-bit form but still fits an optional double.
  bool number_integer(Json::number_integer_t n) { return number(Next(), int32(n), static_cast<double>(n)); }
  bool number_unsigned(Json::number_unsigned_t n) { return number(Next(), int32(n), static_cast<double>(n)); }
  bool number_float(Json::number_float_t n, const Json::string_t&) { return number(Next(), int32(n), n); }

  bool string(Json::string_t& text) {
    Slot slot = Next();
    // The parser lets a handler move the text out, which saves a copy for each member.
    if (slot.kind == Slot::Kind::Text) {
      *static_cast<std::optional<std::string>*>(slot.target) = std::move(text);
      return true;
    }
    return skipped(slot);
  }

  // JSON text has no binary values, but the parser's handler interface demands this method.
  bool binary(Json::binary_t&) { return skipped(Next()); }

  bool start_object(std::size_t) {
    Slot slot = Next();
    if (slot.kind == Slot::Kind::Record) {
      stack_.push_back(Frame{Frame::Type::Record, slot, nullptr});
      return true;
    }
    return open(slot);
  }

  bool key(Json::string_t& name) {
    Frame& top = stack_.back();
    if (top.type == Frame::Type::Record) {
      // Remembers where the value after this key goes; Next picks it up. Keys inside a skipped
      // object are ignored, so in {"x":{"Id":5},"Id":7} only the 7 reaches the record.
      pending_ = top.record.resolve(top.record.target, name);
    }
    return true;
  }

  bool start_array(std::size_t) {
    Slot slot = Next();
    if (slot.kind == Slot::Kind::Items) {
      auto& list = *static_cast<ItemListPtr*>(slot.target);
      // A fresh list is made even for [], which keeps an empty list distinct from null. The
      // frame's raw pointer stays good because the target slot owns the list.
      list = std::make_shared<ItemList>();
      stack_.push_back(Frame{Frame::Type::List, {}, list.get()});
      return true;
    }
    return open(slot);
  }

  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // Throwing here means the parse never returns with a half-read record; the other handlers
  // likewise either return true or throw.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    throw DataFormatError(std::string("text is not JSON: ") + e.what());
  }

 private:
  struct Frame {
    enum class Type { Record, List, Skip } type;
    Slot record;               // Record
    ItemList* list = nullptr;  // List
  };

  // The slot of the value that starts now.
  Slot Next() {
    // Next must be called exactly once for each value, since it uses up the pending slot or
    // appends to the list.
    if (stack_.empty()) {
      return root_;
    }
    Frame& top = stack_.back();
    switch (top.type) {
      case Frame::Type::Record:
        // Taking the slot leaves a skipping one behind, so no value can land in the member of an
        // earlier key.
        return std::exchange(pending_, Slot{});
      case Frame::Type::List: {
        // The record is appended before the value's type is known; an entry such as 5 then fails
        // in number. Growing the vector moves only the shared pointers, so the slot's address of
        // the record stays valid.
        auto& record = top.list->emplace_back(std::make_shared<ItemRecord>());
        return record_slot(*record);
      }
      case Frame::Type::Skip:
        break;
    }
    return Slot{};
  }

  bool number(const Slot& slot, std::optional<std::int32_t> whole, double value) {
    switch (slot.kind) {
      case Slot::Kind::Int:
      case Slot::Kind::OptionalInt:
        // Reached for 2.7 or 3000000000. unfit does not return, so whole is known to hold a value
        // below.
        if (!whole) {
          unfit(slot);
        }
        if (slot.kind == Slot::Kind::Int) {
          *static_cast<std::int32_t*>(slot.target) = *whole;
        } else {
          *static_cast<std::optional<std::int32_t>*>(slot.target) = *whole;
        }
        return true;
      case Slot::Kind::OptionalDouble:
        *static_cast<std::optional<double>*>(slot.target) = value;
        return true;
      default:
        return skipped(slot);
    }
  }

  // A value of a kind that only a skipped slot takes.
  bool skipped(const Slot& slot) {
    if (slot.kind != Slot::Kind::Skip) {
      unfit(slot);
    }
    return true;
  }

  // An object or array that none of ours is: read over it.
  bool open(const Slot& slot) {
    // Throws if a real member was waiting for something else, for example an object where Title
    // belongs. Otherwise the pushed frame makes everything nested inside go to skipping slots.
    skipped(slot);
    stack_.push_back(Frame{Frame::Type::Skip, {}, nullptr});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  [[noreturn]] static void unfit(const Slot& slot) {
    const char* expected = "";
    switch (slot.kind) {
      case Slot::Kind::Text:
        expected = "a text";
        break;
      case Slot::Kind::OptionalInt:
      case Slot::Kind::Int:
        expected = "a 32-bit integer";
        break;
      case Slot::Kind::OptionalDouble:
        expected = "a number";
        break;
      case Slot::Kind::Items:
        expected = "a list of item records";
        break;
      case Slot::Kind::Record:
        // A record slot has no member name, so the message uses what the record is instead.
        throw DataFormatError(std::string("JSON value is not ") + slot.what);
      case Slot::Kind::Skip:
        break;
    }
    throw DataFormatError("JSON member " + std::string(slot.name) + " is not " + expected);
  }

  Slot root_;
  Slot pending_;
  std::vector<Frame> stack_;
  bool null_root_ = false;
};

// Reads `text` into `root`; false when it is the literal null or blank, leaving `root` as it was.
bool read(std::string_view text, Slot root) {
  // Blank text is caught first because the parser would report it as an error.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return false;
  }
  RecordReader reader(root);
  Json::sax_parse(text, &reader);
  return !reader.null_root();
}

}  // namespace

template <class Record>
std::optional<Record> from_json_text(std::string_view text) {
  Record record;
  if (!read(text, record_slot(record))) {
    return std::nullopt;
  }
  return record;
}

// The template's body is visible only here, so other sources can link just these instantiations. A
// further record type needs a line here as well as a field table.
template std::optional<ItemRecord> from_json_text<ItemRecord>(std::string_view);
template std::optional<SubmitItemsBody> from_json_text<SubmitItemsBody>(std::string_view);
template std::optional<SignInResponse> from_json_text<SignInResponse>(std::string_view);
template std::optional<SmallRecord1> from_json_text<SmallRecord1>(std::string_view);
template std::optional<DataRecord2> from_json_text<DataRecord2>(std::string_view);

// The outcome of read is not needed: blank text never touches the list, and null resets it, so
// both return null.
ItemListPtr item_list_from_json_text(std::string_view text) {
  ItemListPtr list;
  Slot root{Slot::Kind::Items, &list, "Items"};
  read(text, root);
  return list;
}

}  // namespace varrowick
