// The product catalogue: products, categories, units, expiry and reordering.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_CATALOGUE_OPERATIONS(OP, SOP)                                                    \
    OP(Records, archived_products, ACC_ANY)                                                      \
    OP(Record, quick_product_info, ACC_ANY, (R, const std::string&, pid))                        \
    OP(std::string, add_product, ACC_CATALOGUE, (R, const Record&, p))                           \
    OP(Texts, product_categories, ACC_ANY)                                                       \
    SOP(std::string, category_key, ACC_ANY, (R, const Record&, name))                            \
    OP(std::string, add_product_category, ACC_CATALOGUE, (R, const Record&, name))               \
    OP(Record, product_suppliers, ACC_ANY)                                                       \
    OP(bool, set_product_unit, ACC_CATALOGUE,                                                    \
       (R, const std::string&, pid), (R, const Record&, unit))                                   \
    OP(void, set_vat_eligible, ACC_ADMIN, (R, const Record&, ids), (R, const Record&, value))    \
    OP(void, set_discount_eligible, ACC_ADMIN, (R, const Record&, ids), (R, const Record&, value)) \
    OP(Texts, used_product_ids, ACC_ANY)                                                         \
    OP(Records, recent_received_ids, ACC_ANY, (D, double, days, 7))                              \
    OP(void, delete_product, ACC_RIGHT("product_edit"), (R, const std::string&, pid))            \
    OP(bool, product_has_moves, ACC_ANY, (R, const Record&, pid))                                \
    SOP(std::string, parse_expiry, ACC_ANY, (R, const Record&, text))                            \
    OP(Records, expiring_products, ACC_ANY, (D, const Record&, days, 3))                         \
    OP(Record, reorder_list, ACC_ANY)                                                            \
    OP(Record, product_delta, ACC_ANY, (R, const Record&, since))                                \
    OP(Record, similar_categories, ACC_ANY)                                                      \
    OP(int64_t, merge_categories, ACC_SECTION("products"), (R, const Record&, target),           \
       (R, const Record&, sources))                                                              \
    OP(int64_t, rename_category, ACC_SECTION("products"),                                        \
       (R, const Record&, old), (R, const Record&, new_))                                        \
    OP(Record, supplier_products, ACC_ANY, (R, const std::string&, sid))                         \
    OP(int64_t, set_products_supplier, ACC_SECTION("products"), (R, const Record&, pids),        \
       (R, const Record&, supplier_id))                                                          \
    OP(void, update_product, ACC_SECTION("pos", "products", "receiving", "inventory"),           \
       (R, const std::string&, pid), (R, const Record&, patch))                                  \
    OP(int64_t, set_products_category, ACC_SECTION("products"), (R, const Record&, pids),        \
       (R, const Record&, category))                                                             \
    OP(int64_t, archive_products, ACC_ADMIN, (R, const Record&, pids))                           \
    OP(CountAndTexts, restore_products, ACC_ADMIN, (R, const Record&, pids))                     \
    OP(TwoTextLists, delete_unused_products, ACC_ADMIN, (R, const Record&, pids))                \
    OP(std::optional<Bytes>, product_image_get, ACC_ANY, (R, const Record&, pid))                \
    OP(void, product_image_set, ACC_CATALOGUE,                                                  \
       (R, const std::string&, pid), (R, const Bytes&, data))                                   \
    /* the product spreadsheet import: a file of this computer at `path`, or the bytes a LAN  */ \
    /* client sends with the name of its file; replacing the catalogue is for administrators */ \
    OP(Record, import_products_xlsx, ACC_SECTION("products"), (R, const std::string&, path),      \
       (D, bool, stock_as_receipt, false), (D, const Record&, user, ""),                          \
       (D, const Record&, username, ""), (D, const Record&, stock_mode, nullptr),                 \
       (D, bool, replace, false), (D, bool, dry_run, false), (D, const Bytes&, data, Bytes{}),    \
       (D, const std::string&, filename, ""))                                                     \
    /* codes: the product of a barcode, PLU or scale code; resolve gives [product, qty] */     \
    OP(Record, find_by_barcode, ACC_ANY, (R, const Record&, code))                               \
    OP(Record, find_by_plu, ACC_ANY, (R, const Record&, plu))                                    \
    /* the smallest PLU no product uses, archived ones included */                           \
    OP(std::string, next_plu, ACC_ANY)                                                           \
    OP(Record, find_by_scale_code, ACC_ANY, (R, const Record&, code))                            \
    OP(Record, resolve_barcode, ACC_ANY, (R, const Record&, code))                              \
    /* one product's receipts, sales, returns and stock documents with the running balance */ \
    OP(Record, product_ledger, ACC_BACK_OFFICE, (R, const std::string&, pid),                   \
       (D, const Record&, limit, 2000))                                                          \
    /* the label scales: the brand this computer uses, the weighed goods as scale items and  */ \
    /* as upload records, and the export file of the scale maker's program (brand "" is the  */ \
    /* computer's own); the file goes back to a LAN client as bytes                          */ \
    OP(std::string, scale_brand, ACC_ANY)                                                        \
    OP(Records, scale_items, ACC_CATALOGUE)                                                      \
    OP(Records, scale_direct_items, ACC_CATALOGUE)                                               \
    OP(int64_t, export_scale_file, ACC_CATALOGUE, (R, const std::string&, path),                 \
       (D, const std::string&, brand, ""))
