#pragma once
// The demo data the server starts with: one user and a few dozen stock items, some of whose barcodes are
// those of the barcode photographs the scanner can read from a file.

#include <string_view>

#include "core/data/item_record.h"
#include "server/stock_store.h"

namespace varrowick::server {

inline constexpr std::string_view kDemoUserName = "demo";

// The demo items, numbered from 1.
ItemList demo_items();

// Adds the demo items to a store that has none, and makes the demo user's password `demo_password`
// (adding the user when missing).
void seed_demo_data(StockStore& store, std::string_view demo_password);

}  // namespace varrowick::server
