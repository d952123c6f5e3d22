// The products table: plain reads, adding, editing, archiving and restoring products, and
// product pictures. The in-memory list itself is the product cache's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/product_cache.h"
#include "store/product_fields.h"
#include "store/product_locks.h"
#include "store/roles.h"
#include "store/scale_barcodes.h"
#include "store/text_fold.h"

namespace fs = std::filesystem;

namespace varokan {
namespace {
// ---- small helpers of the catalogue operations ----

double round3_as_printed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return std::strtod(buf, nullptr);
}

// A product id that is safe as a file name: 1 to 64 ASCII letters, digits, "_" or "-".
bool image_file_id(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

// Writes the file whole or not at all: a half-written picture never replaces a good one.
void write_file_atomically(const fs::path& path, const std::string& data) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("Şəkil faylı yazılmadı: " + path.string());
        }
    }
    fs::rename(tmp, path);
}

const std::string& insert_product_sql() {
    static const std::string sql = [] {
        std::string columns = "id", marks = "?";
        for (const std::string& field : PRODUCT_FIELDS) {
            columns += ", " + field;
            marks += ", ?";
        }
        return "INSERT INTO products(" + columns + ") VALUES (" + marks + ")";
    }();
    return sql;
}

// Fields an edit may write: stock changes only through documents, and the type and unit
// have operations of their own.
bool editable_field(const std::string& key) {
    static const std::unordered_set<std::string> fields = [] {
        std::unordered_set<std::string> s(PRODUCT_FIELDS.begin(), PRODUCT_FIELDS.end());
        for (const char* fixed : {"stock", "type", "unit"}) s.erase(fixed);
        return s;
    }();
    return fields.contains(key);
}

// The barcode and the PLU key that a restore compares; blank ones never clash.
std::string restore_barcode_key(const Record& barcode) {
    std::string text = text_of(barcode);
    return trim(text).empty() ? std::string() : text;
}

std::string restore_plu_key(const Record& plu) {
    return trim(text_of(plu)).empty() ? std::string() : plu_key(plu);
}

// Every code a scan finds `p` by: its barcode, its extra barcodes and its box barcode.
void add_scan_codes(const Record& p, std::unordered_set<std::string>& codes) {
    codes.insert(restore_barcode_key(member(p, "barcode")));
    codes.insert(restore_barcode_key(member(p, "box_barcode")));
    for (const std::string& c : alt_codes(p)) codes.insert(restore_barcode_key(c));
    codes.erase("");
}

}  // namespace

const Record* DataStore::product_by_id(const std::string& pid) const {
    return product_cache_.by_id(pid);
}

Record DataStore::product_delta(const Record& since) { return product_cache_.delta(since); }

void DataStore::reload_products() {
    if (!_bulk) product_cache_.reload(conn());
}

// ---- plain reads ----

std::unordered_map<std::string, Record> DataStore::_all_products_by_id() {
    Records rows = read_product_records(conn(), "SELECT * FROM products");
    std::unordered_map<std::string, Record> out;
    out.reserve(rows.size());
    for (Record& row : rows) {
        std::string id = text_of(member(row, "id"));
        out.insert_or_assign(std::move(id), std::move(row));
    }
    return out;
}

Records DataStore::archived_products() {
    return read_product_records(conn(), "SELECT * FROM products WHERE archived = 1 ORDER BY name COLLATE reading");
}

Record DataStore::quick_product_info(const std::string& pid) {
    const std::string month_start = format_local(now(), "%Y-%m-01T00:00:00");
    const Record sold = conn().scalar(
        "SELECT COALESCE(SUM(i.quantity), 0) FROM sale_items i JOIN sales s ON s.id = i.sale_id "
        "WHERE i.product_id = ? AND s.status = 'completed' AND s.created_at >= ?",
        {pid, month_start});
    const Record line = conn().query_one(
        "SELECT r.created_at, r.supplier, r.invoice_no, i.quantity, i.cost FROM receipt_items i "
        "JOIN receipts r ON r.id = i.receipt_id WHERE i.product_id = ? AND r.status = "
        "'completed' ORDER BY r.created_at DESC LIMIT 1",
        {pid});
    Record last_receipt;
    if (!line.is_null()) {
        last_receipt = {{"date", line["created_at"]},
                        {"supplier", text_of(line["supplier"])},
                        {"invoice_no", text_of(line["invoice_no"])},
                        {"quantity", line["quantity"]},
                        {"cost", line["cost"]}};
    }
    return {{"sold_month", round3_as_printed(number_of(sold))}, {"last_receipt", last_receipt}};
}

std::string DataStore::_img_dir() {
    const fs::path dir = fs::path(base_dir_) / "images";
    fs::create_directories(dir);
    return dir.string();
}

// ---- writes ----

std::string DataStore::add_product(const Record& p) {
    check_product_fields(p);
    Record row = p.is_object() ? p : Record::object();
    const std::string id = uid();
    row["id"] = id;
    row["type"] = product_type_;
    row["stock"] = 0;
    write_product_row(conn(), row);  // one statement: whole or not at all by itself
    reload_products();
    return id;
}

void write_product_row(Database& db, const Record& p) {
    const Record& id = member(p, "id");
    if (id.is_null() || text_of(id).empty())
        throw std::invalid_argument("a product row needs an id");
    Params values;
    values.reserve(PRODUCT_FIELDS.size() + 1);
    values.push_back(text_of(id));
    for (const std::string& field : PRODUCT_FIELDS) {
        const Record& v = member(p, field);
        values.push_back(v.is_null() ? member(PRODUCT_DEFAULTS, field) : v);
    }
    db.run(insert_product_sql(), values);
}

void DataStore::update_product(const std::string& pid, const Record& patch) {
    if (!patch.is_object()) return;
    check_product_fields(patch);
    Record written = Record::object();
    for (const auto& item : patch.items())
        if (editable_field(item.key())) written[item.key()] = item.value();
    // An archived product is not in the loaded list; its row answers for it.
    const Record* cached = product_by_id(pid);
    const Record stored = cached ? *cached
                                 : conn().query_one("SELECT cost, price, wholesale_price, discount_eligible "
                                                    "FROM products WHERE id = ?",
                                                    {pid});
    if (!stored.is_null()) check_product_locks(*this, stored, written);
    std::string assignments;
    Params values;
    for (const auto& item : written.items()) {
        if (!values.empty()) assignments += ", ";
        assignments += item.key() + " = ?";  // a known column name, never caller text
        values.push_back(item.value());
    }
    if (values.empty()) return;
    values.push_back(pid);
    // One statement: whole or not at all by itself.
    conn().run("UPDATE products SET " + assignments + " WHERE id = ?", values);
    reload_products();
}

int64_t DataStore::archive_products(const Record& pids) {
    check_admin_actor(*this);
    const Texts ids = active_product_ids(pids);
    if (ids.empty()) return 0;
    conn().transaction([&] {
        for (const std::string& id : ids)
            conn().run("UPDATE products SET archived = 1, quick = 0 WHERE id = ?", {id});
    });
    reload_products();
    const auto count = static_cast<int64_t>(ids.size());
    audit("Mal arxivə köçürüldü", std::to_string(count) + " mal");
    return count;
}

CountAndTexts DataStore::restore_products(const Record& pids) {
    check_admin_actor(*this);
    // Codes and PLU keys taken by active products and by those restored so far in this
    // call: a restore must not put a second product under one code. An active product's
    // extra and box barcodes count too, since a scan of one of them finds that product.
    std::unordered_set<std::string> barcodes, plus;
    for (const Record& p : *product_cache_.list()) {
        add_scan_codes(p, barcodes);
        plus.insert(restore_plu_key(member(p, "plu")));
    }
    plus.erase("");

    Texts restorable, refusals;
    for (const std::string& id : chosen_ids(pids)) {
        const Record p = conn().query_one(
            "SELECT name, barcode, alt_barcodes, box_barcode, plu FROM products WHERE id = ? AND archived = 1",
            {id});
        if (p.is_null()) continue;
        const std::string name = text_of(p["name"]);
        const std::string barcode = restore_barcode_key(p["barcode"]);
        const std::string plu = restore_plu_key(p["plu"]);
        if (!barcode.empty() && barcodes.contains(barcode)) {
            refusals.push_back(name + ": barkod " + barcode + " başqa malda var");
        } else if (!plu.empty() && plus.contains(plu)) {
            refusals.push_back(name + ": PLU " + text_of(p["plu"]) + " başqa malda var");
        } else {
            restorable.push_back(id);
            add_scan_codes(p, barcodes);
            if (!plu.empty()) plus.insert(plu);
        }
    }
    if (restorable.empty()) return {0, refusals};
    conn().transaction([&] {
        for (const std::string& id : restorable)
            conn().run("UPDATE products SET archived = 0 WHERE id = ?", {id});
    });
    reload_products();
    const auto count = static_cast<int64_t>(restorable.size());
    audit("Mal arxivdən qaytarıldı", std::to_string(count) + " mal");
    return {count, refusals};
}

// ---- pictures ----

std::optional<Bytes> DataStore::product_image_get(const Record& pid) {
    const std::string id = text_of(pid);
    if (!image_file_id(id)) return std::nullopt;
    try {
        std::ifstream in(fs::path(_img_dir()) / (id + ".jpg"), std::ios::binary);
        if (!in) return std::nullopt;
        Bytes out{std::string(std::istreambuf_iterator<char>(in), {})};
        if (in.bad()) return std::nullopt;
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void DataStore::product_image_set(const std::string& pid, const Bytes& data) {
    // The id names a file: one that could reach outside the pictures folder is refused.
    if (!image_file_id(pid)) throw ValidationError("Məhsulun kodu yanlışdır: " + pid);
    refuse_if_damaged();  // the picture would stand without the row that counts it
    const fs::path path = fs::path(_img_dir()) / (pid + ".jpg");
    if (!data.empty()) {
        write_file_atomically(path, data.data);
        conn().transaction(
            [&] { conn().run("UPDATE products SET img = img + 1 WHERE id = ?", {pid}); });
    } else {
        fs::remove(path);
        conn().transaction([&] { conn().run("UPDATE products SET img = 0 WHERE id = ?", {pid}); });
    }
    reload_products();
}

}  // namespace varokan