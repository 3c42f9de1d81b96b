/*
 * Builds a fixed list of stock items from a table and fills a store with it and with one demo
 * user. seed_demo_data treats the two parts separately: items go in only when the store has none,
 * while the user is written when missing or when the given password does not match the stored
 * hash. Running it again with the same password therefore changes nothing, and stock that is
 * already there is left alone.
 */
#include "server/demo_data.h"

#include "server/credentials.h"

namespace varrowick::server {
namespace {

// The display name and the role are written together with the password. A change to either text
// reaches an existing user only when the password differs as well.
constexpr std::string_view kDemoDisplayName = "Demo stock-taker";
constexpr std::string_view kDemoRole = "stock-taker";

// One row of the table below. The texts are plain pointers to literals, which lets the table be
// constexpr, and they are copied into records later.
struct DemoItem {
  int quantity;
  const char* title;
  const char* details;
  // The shelf number within its aisle, from 1 to 12. It repeats from aisle to aisle, so the place
  // text is needed to tell two shelves apart.
  int shelf;
  const char* place;
  // Kept as text because the values are not all numbers: some hold letters or spaces, and one has
  // 22 digits, more than a 64-bit integer can take.
  const char* barcode;
};

}  // namespace

// Makes new records on each call, so a caller may change its list without touching another's. The
// numbers come from the row order: a row inserted in the middle shifts the Id and ReferenceId of
// those after it, whereas one added at the end leaves the others as they were.
ItemList demo_items() {
  // The first 22 barcodes are what the scanner reads from the photographs (the printed code where it
  // reads none); the rest are in-store numbers of the form the photographs' EAN-13 codes take.
  static constexpr DemoItem kItems[] = {
      {12, "Cable ties, 200 mm, black", "Bag of 100 nylon cable ties, 4.8 mm wide.", 1, "Aisle 1, shelf 1",
       "168901"},
      {4, "Label roll, 57 x 32 mm", "Thermal labels for the shelf printer, 1000 per roll.", 2,
       "Aisle 1, shelf 2", "Code 128"},
      {30, "Packing tape, clear", "48 mm x 66 m polypropylene tape, low-noise.", 3, "Aisle 1, shelf 3",
       "102030405060708090"},
      {7, "Storage box, 40 l", "Stackable grey box with clip lid.", 4, "Aisle 1, shelf 4", "123456"},
      {0, "Shelf divider", "Steel divider for 400 mm deep shelves.", 5, "Aisle 1, shelf 5",
       "8101054321120021123456"},
      {25, "Safety gloves, size 9", "Cut-resistant gloves, level B, pair.", 6, "Aisle 1, shelf 6",
       "óóóó1234óóabózz"},
      {3, "Pallet wrap, 500 mm", "Hand stretch film, 17 micron, 300 m.", 7, "Aisle 1, shelf 7",
       "8480010001136"},
      {9, "Bubble wrap, 1 m", "Roll of 50 m, small bubbles.", 8, "Aisle 1, shelf 8", "3560070169443"},
      {60, "Cardboard box, small", "Single-wall box, 305 x 215 x 140 mm.", 9, "Aisle 1, shelf 9",
       "4045787034318"},
      {18, "Cardboard box, large", "Double-wall box, 610 x 460 x 460 mm.", 10, "Aisle 1, shelf 10",
       "4000539017100"},
      {40, "Marker pen, black", "Permanent marker, chisel tip.", 11, "Aisle 1, shelf 11", "9780140013993"},
      {5, "Utility knife", "Retractable blade, with five spare blades.", 12, "Aisle 1, shelf 12",
       "4007817327098"},
      {2, "Barcode scanner cradle", "Charging cradle for the hand scanner.", 1, "Aisle 2, shelf 1",
       "5025121072311"},
      {15, "Shelf label holder", "Clip-on holder for 39 mm labels, pack of 25.", 2, "Aisle 2, shelf 2",
       "9780393058673"},
      {1, "Hand truck", "Folding sack truck, 150 kg load.", 3, "Aisle 2, shelf 3", "9781558604971"},
      {3, "Step stool", "Two-step stool with anti-slip treads.", 4, "Aisle 2, shelf 4", "5030159003930"},
      {6, "Void fill paper", "Kraft paper roll for void fill, 450 m.", 5, "Aisle 2, shelf 5",
       "5000213101025"},
      {10, "Envelope, C4", "Self-seal envelopes, white, box of 250.", 6, "Aisle 2, shelf 6", "5000213002834"},
      {22, "Padded mailer, size D", "Bubble-lined mailer, 180 x 265 mm.", 7, "Aisle 2, shelf 7",
       "5449000039231"},
      {8, "Hi-vis vest, L", "Yellow vest with two reflective bands.", 8, "Aisle 2, shelf 8", "8480010045062"},
      {14, "Ear plugs", "Foam ear plugs, box of 200 pairs.", 9, "Aisle 2, shelf 9", "8480017507990"},
      {2, "First aid kit", "Wall-mounted kit for up to 10 people.", 10, "Aisle 2, shelf 10", "8886316200561"},
      {5, "Tape dispenser", "Hand-held dispenser for 50 mm tape.", 11, "Aisle 2, shelf 11", "2000000000114"},
      {4, "Strapping band", "Polypropylene strap, 12 mm, 1000 m.", 12, "Aisle 2, shelf 12", "2000000000480"},
      {3, "Strapping seals", "Metal seals for 12 mm strap, box of 1000.", 1, "Aisle 3, shelf 1",
       "2000000000855"},
      {11, "Pallet label pouch", "Self-adhesive A5 pouch, pack of 100.", 2, "Aisle 3, shelf 2",
       "2000000001227"},
      {6, "Floor marking tape", "Yellow and black, 50 mm x 33 m.", 3, "Aisle 3, shelf 3", "2000000001593"},
      {20, "Cleaning cloths", "Microfibre cloths, pack of 10.", 4, "Aisle 3, shelf 4", "2000000001968"},
      {48, "Battery, AA", "Alkaline, pack of 24.", 5, "Aisle 3, shelf 5", "2000000002330"},
      {7, "Torch, LED", "Rechargeable hand torch, 300 lm.", 6, "Aisle 3, shelf 6", "2000000002705"},
      {9, "Clipboard", "A4 clipboard with a cover.", 7, "Aisle 3, shelf 7", "2000000003078"},
      {12, "Stock count sheets", "Pad of 50 pre-printed count sheets.", 8, "Aisle 3, shelf 8",
       "2000000003443"},
      {5, "Rubber bands", "Assorted sizes, 500 g bag.", 9, "Aisle 3, shelf 9", "2000000003818"},
      {2, "Stretch film dispenser", "Hand dispenser for 500 mm film.", 10, "Aisle 3, shelf 10",
       "2000000004181"},
      {16, "Waste sack", "Heavy-duty refuse sacks, roll of 50.", 11, "Aisle 3, shelf 11", "2000000004556"},
      {30, "Desiccant pack", "Silica gel sachets, 10 g, pack of 50.", 12, "Aisle 3, shelf 12",
       "2000000004921"},
  };
  ItemList items;
  std::int32_t id = 0;
  for (const auto& entry : kItems) {
    auto item = std::make_shared<ItemRecord>();
    // Incremented before use, so the first row gets Id 1 and ReferenceId 5001, and the last of the
    // 36 rows gets 36 and 5036.
    item->Id = ++id;
    item->ReferenceId = 5000 + id;
    item->Title = entry.title;
    item->AuxNumber = entry.shelf;
    item->Details = entry.details;
    // Zero is a proper quantity here: the shelf divider is listed with none in stock.
    item->Quantity = entry.quantity;
    item->AuxText = entry.place;
    item->Barcode = entry.barcode;
    items.push_back(std::move(item));
  }
  return items;
}

void seed_demo_data(StockStore& store, std::string_view demo_password) {
  // A single item is enough to skip this step. A partly filled store is not topped up, and counts
  // changed since the first start are not put back.
  if (!store.has_items()) {
    store.add_items(demo_items());
  }
  // The missing user is tested first, as there is no hash to read without one.
  auto user = store.find_user(kDemoUserName);
  // Each hash has its own salt, so hashing the password again and comparing texts would never
  // match; the stored hash has to be verified instead. Starting with "a" and later with "b" fails
  // this check and stores a hash of "b".
  if (!user || !password_matches(user->password_hash, demo_password)) {
    store.put_user(kDemoUserName, kDemoDisplayName, kDemoRole, hash_password(demo_password));
  }
}

}  // namespace varrowick::server
