/*
 * Fixes the JSON form of the data records and the success rule of operation results. Writing gives
 * each member in a set order with absent ones as null. Reading takes missing, null and unknown
 * members leniently but refuses values of the wrong type with DataFormatError. Many checks compare
 * written text, so reordering or renaming a record's members changes what is expected here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/data/data_format_error.h"
#include "core/data/item_record.h"
#include "core/data/operation_result.h"
#include "core/data/record_json.h"

namespace varrowick {
namespace {

TEST(ItemRecordTest, DetailsOrDefaultFallsBackOnlyForMissingOrEmptyDetails) {
  struct Case {
    std::optional<std::string> details;
    std::string shown;
  };
  // The check is for emptiness only and nothing is trimmed: three spaces count as details and are
  // shown as they are.
  for (const Case& c :
       {Case{std::nullopt, ItemRecord::kDefaultDetailsText}, Case{"", ItemRecord::kDefaultDetailsText},
        Case{"   ", "   "}, Case{"x", "x"}, Case{"Blue paint, 5 l", "Blue paint, 5 l"}}) {
    ItemRecord record;
    record.Details = c.details;
    EXPECT_EQ(record.DetailsOrDefault(), c.shown);
  }
}

// A record with every member set.
ItemRecord full_record(std::string title, std::string modified_at) {
  ItemRecord r;
  r.ReferenceId = 7;
  r.Id = 42;
  r.Title = std::move(title);
  r.AuxNumber = 3;
  r.Details = "zinc";
  r.Quantity = 2.5;
  r.WholeQuantity = -1;
  r.ModifiedAt = std::move(modified_at);
  r.AuxText = "aux";
  r.Barcode = "4006381333931";
  return r;
}

TEST(RecordJsonTest, WritesMembersInDeclarationOrderWithAbsentOnesAsNull) {
  EXPECT_EQ(to_json_text(ItemRecord{}),
            R"({"ReferenceId":null,"Id":null,"Title":null,"AuxNumber":null,"Details":null,"Quantity":null,)"
            R"("WholeQuantity":null,"ModifiedAt":null,"AuxText":null,"Barcode":null})");

  ItemRecord full = full_record("Bolt \"M6\"", "2024-05-01 10:00:00");
  EXPECT_EQ(
      to_json_text(full),
      R"({"ReferenceId":7,"Id":42,"Title":"Bolt \"M6\"","AuxNumber":3,"Details":"zinc","Quantity":2.5,)"
      R"("WholeQuantity":-1,"ModifiedAt":"2024-05-01 10:00:00","AuxText":"aux","Barcode":"4006381333931"})");

  // Status is a plain number and is written even when nobody set it, while the optional members
  // become null. The empty records below show the same with "Result":0 next to "Message":null.
  SignInResponse response;
  response.Status = 1;
  response.RequestValue = "token";
  EXPECT_EQ(to_json_text(response),
            R"({"AccountId":null,"DisplayName":null,"RequestValue":"token","Role":null,"Message":null,)"
            R"("Status":1,"ResultValue":null})");
  EXPECT_EQ(to_json_text(SmallRecord1{}), R"({"Message":null,"Items":null,"Result":0,"Note":null})");
  EXPECT_EQ(to_json_text(DataRecord2{}),
            R"({"Offset":0,"Count":0,"Message":null,"Result":0,"Items":null,"Total":0})");
}

TEST(RecordJsonTest, ReadsBackWhatItWrites) {
  ItemRecord full = full_record("Schraube ✓", "2024-05-01");
  auto read = from_json_text<ItemRecord>(to_json_text(full));
  ASSERT_TRUE(read);
  // Comparing the written texts covers all members at once, including those that would have been
  // lost or altered in reading.
  EXPECT_EQ(to_json_text(*read), to_json_text(full));

  SubmitItemsBody body{"token", std::make_shared<ItemList>(ItemList{std::make_shared<ItemRecord>(full)})};
  auto body_read = from_json_text<SubmitItemsBody>(to_json_text(body));
  ASSERT_TRUE(body_read && body_read->Items);
  EXPECT_EQ(to_json_text(*body_read), to_json_text(body));
}

TEST(RecordJsonTest, MissingNullAndUnknownMembersLeaveTheRecordAsNew) {
  // A null title counts as no title, the unknown "Colour" is passed over, and the whole number 1
  // is accepted for the floating-point quantity.
  auto record = from_json_text<ItemRecord>(R"({"Id":5,"Title":null,"Colour":"red","Quantity":1})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Id, 5);
  EXPECT_EQ(record->Quantity, 1.0);
  EXPECT_FALSE(record->Title);
  EXPECT_FALSE(record->ReferenceId);
  EXPECT_FALSE(record->Details);
  EXPECT_FALSE(record->WholeQuantity);

  auto answer = from_json_text<SmallRecord1>(R"({"Result":3})");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Items, nullptr);
  EXPECT_EQ(answer->Result, 3);
  auto response = from_json_text<SignInResponse>("{}");
  ASSERT_TRUE(response);
  // A member without an optional type keeps its initial value when the text lacks it, so a missing
  // status cannot be told from a status of 0.
  EXPECT_EQ(response->Status, 0);
  EXPECT_FALSE(response->RequestValue);
}

TEST(RecordJsonTest, UnknownMembersOfAnyShapeAreReadOver) {
  // The unknown "Paging" and "Tags" values contain known names with unfitting values, such as
  // "Result":"no". The reader must skip such a value whole, at any depth; if it matched names
  // inside, it would refuse the text or overwrite the outer members.
  auto answer = from_json_text<SmallRecord1>(
      R"({"Paging":{"Id":"x","Items":[1,[true,{"Result":"no"}]]},"Items":[{"Id":1,"Tags":["a",{"Id":"b"}],"Id2":false},)"
      R"({"Extra":null,"Id":2}],"Flags":[[],{}],"Result":4,"Note":"n"})");
  ASSERT_TRUE(answer && answer->Items);
  ASSERT_EQ(answer->Items->size(), 2u);
  EXPECT_EQ((*answer->Items)[0]->Id, 1);
  EXPECT_EQ((*answer->Items)[1]->Id, 2);
  EXPECT_EQ(answer->Result, 4);
  EXPECT_EQ(answer->Note, "n");

  auto list = item_list_from_json_text(R"([{"Title":"a"},{"Title":"b","Title":"c"}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1]->Title, "c");  // the last of repeated members counts
}

TEST(RecordJsonTest, NullOrBlankTextIsNoRecord) {
  // Both a JSON null and blank text give an empty result without an exception, so callers have to
  // test the result before using it.
  for (const char* text : {"null", " null\n", "", "  \n"}) {
    EXPECT_FALSE(from_json_text<SmallRecord1>(text)) << text;
    EXPECT_EQ(item_list_from_json_text(text), nullptr) << text;
  }
}

TEST(RecordJsonTest, TextsThatDoNotFitTheRecordAreRefused) {
  // Numbers are not converted or cut to fit: 2.7 does not become 2, and 3000000000 is refused
  // because a 32-bit integer ends at 2147483647. The value -2147483649 is one below the lower
  // limit.
  for (const char* text : {
           R"({"Id":"12"})",            // text for an integer
           R"({"Id":2.7})",             // fraction for an integer
           R"({"Id":3000000000})",      // beyond 32 bits
           R"({"Id":-2147483649})",     //
           R"({"Title":5})",            // number for a text
           R"({"Quantity":"2"})",       // text for a number
           R"({"Quantity":true})",      //
           R"([{"Id":1}])",             // list for a record
           R"("text")",                 //
           R"({"Id":1)",                // not JSON
           "<html>Bad gateway</html>",  //
       }) {
    EXPECT_THROW(from_json_text<ItemRecord>(text), DataFormatError) << text;
  }
  // Null is accepted only for members that can be absent. Result is a plain number, so null is
  // refused there, and a list may not hold null in place of a record.
  for (const char* text : {R"({"Items":{"Id":1}})", R"({"Items":[null]})", R"({"Items":[1]})",
                           R"({"Result":null})", R"({"Result":"0"})"}) {
    EXPECT_THROW(from_json_text<SmallRecord1>(text), DataFormatError) << text;
  }
  EXPECT_THROW(item_list_from_json_text(R"({"Id":1})"), DataFormatError);
}

TEST(RecordJsonTest, ANullRecordInAListIsRefusedByTheWriterAsByTheReader) {
  ItemList records{std::make_shared<ItemRecord>(), nullptr};
  EXPECT_THROW(to_json_text(records), DataFormatError);
  // The check must also reach lists nested in another record, so that no text is written which the
  // reader would then refuse.
  EXPECT_THROW(to_json_text(SubmitItemsBody{"token", std::make_shared<ItemList>(records)}), DataFormatError);
  EXPECT_THROW(to_json_text(SmallRecord1{"ok", std::make_shared<ItemList>(records), 0, std::nullopt}),
               DataFormatError);
}

TEST(RecordJsonTest, IntegersAtTheLimitsAndWholeFloatsFit) {
  // Both ends of the 32-bit range must still be accepted, so a range check may not be off by one.
  // A number written as 4.0 fits an integer because it has no fraction, unlike the 2.7 refused
  // above.
  auto record = from_json_text<ItemRecord>(R"({"Id":2147483647,"ReferenceId":-2147483648,"AuxNumber":4.0})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->Id, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(record->ReferenceId, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(record->AuxNumber, 4);
}

TEST(OperationResultTest, SucceedsOnlyWithCodeZero) {
  EXPECT_TRUE(OperationResult<>().Succeeded());
  EXPECT_FALSE(OperationResult<>().Message);
  EXPECT_FALSE(OperationResult<>::FromCode("failed", 3).Succeeded());
  // Success means exactly zero, so a negative code is a failure too and a test such as `Code <= 0`
  // would be wrong.
  EXPECT_FALSE(OperationResult<>("negative", -1).Succeeded());

  // FromValue sets no code of its own to check: the result carries 0 and therefore counts as
  // succeeded.
  auto valued = OperationResult<>::FromValue(std::string("stock"));
  EXPECT_TRUE(valued.Succeeded());
  EXPECT_EQ(valued.Code, 0);
  EXPECT_EQ(valued.Value, "stock");

  // A failure can be made for a result type that carries a value without supplying one; message
  // and code are all it needs.
  OperationResult<int> failed = OperationResult<>::FromCode<int>("no stock", 404);
  EXPECT_FALSE(failed.Succeeded());
  EXPECT_EQ(failed.Message, "no stock");
  EXPECT_EQ(failed.Code, 404);
  const OperationResult<>& plain = failed;  // the valued result is a plain one too
  EXPECT_EQ(plain.Code, 404);
}

}  // namespace
}  // namespace varrowick
