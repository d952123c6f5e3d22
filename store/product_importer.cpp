/*
 * Imports a product workbook into the catalogue, or reports what a replacing import would remove.
 * Building an ImportRun reads the table, indexes the stored products by code, name and PLU, and
 * makes a first pass that finds which of them the file names; plan() then only counts, while run()
 * writes. run() does its work in one transaction: the rows one by one, the removal of missing
 * products, then the receipts, the opening debts and the stocktake. A row leaves its stock in
 * pending fields, which commit_row moves to the lists for those documents only once the row has
 * been saved, and it refreshes the indexes so that later rows see the result.
 */
#include "store/product_importer.h"

#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "store/barcode_rules.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/db_files.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/opening_stock.h"
#include "store/product_codes.h"
#include "store/product_fields.h"
#include "store/product_import_table.h"
#include "store/sale_discount_check.h"
#include "store/scale_barcodes.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

constexpr const char* NO_GOODS = "Faylda mal tapılmadı — heç bir mal silinmədi.";
constexpr const char* OPENING_NOTE = "Excel idxalı — ilkin qalıq";
// has_opening_debt looks earlier debts up by this exact invoice number, so a changed text would no
// longer find those stored under it.
constexpr const char* DEBT_INVOICE = "İLKİN-BORC";
constexpr const char* REPLACE_ACTION = "Mal idxalı (yalnız Excel-dəki mallar)";
constexpr const char* STOCKTAKE_NOTE = "Excel idxalı — stok Excel-ə bərabərləşdirildi";

// A row refused by a check: its savepoint is undone, its messages kept.
struct RowRefused {};

// The key of by_name_: names that differ only in case or in outer spaces lead to the same product.
std::string name_key(const std::string& name) { return pylower(trim(name)); }

std::string cell_name(const CellValue& v) { return cell_blank(v) ? "" : trim(cell_text(v)); }

// A cell as the store's code and PLU helpers take it: a whole decimal as its integer, so
// that a barcode 888.0 is the code 888.
Record cell_record(const CellValue& v) {
    switch (v.kind) {
        case CellValue::Kind::Empty:
            return nullptr;
        case CellValue::Kind::Integer:
            return v.integer;
        case CellValue::Kind::Decimal:
            // Below 1e15 a whole double is exact and fits an int64_t, so the cast loses nothing.
            // Fractions, larger values, NaN and infinity stay doubles.
            if (v.number == std::floor(v.number) && std::fabs(v.number) < 1e15)
                return static_cast<int64_t>(v.number);
            return v.number;
        default:
            return cell_text(v);
    }
}

// A quantity in full: no rounding to a handful of significant digits.
std::string quantity_text(double q) {
    std::string s = cell_text(CellValue{CellValue::Kind::Decimal, "", 0, q});
    // Cuts a trailing ".0", so that a text "-3.0" is shown as "-3" while "-2.5" stays as it is.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

bool is_archived(const Record& p) { return truth_of(member(p, "archived")); }

// One stock line waiting for write_receipts. The supplier is kept beside the item, not in it,
// because the lines are grouped by it, one receipt for each supplier.
struct ReceiptLine {
    std::string supplier;
    Record item;
};

// One import call's state: the table, the product indexes and what the row pass gathers.
class ImportRun {
  public:
    ImportRun(DataStore& store, const std::string& path, std::string stock_mode, bool replace)
        : s_(store),
          t_(build_import_table(_read_sheets(path))),
          stock_mode_(std::move(stock_mode)),
          replace_(replace) {
        // The order matters: first_pass matches the file's rows against the indexes that
        // read_products fills.
        read_products();
        first_pass();
        // In a replacing import a file without a single named row would put every active product
        // up for removal, so it is refused before anything is written.
        if (replace_ && file_rows_ == 0) throw ValidationError(NO_GOODS);
    }

    // Makes the same choice as remove_missing, but from the first pass alone and without writing.
    // The counts cover all the products concerned; the two name lists stop at ten each.
    ProductImportPlan plan() {
        ProductImportPlan plan;
        plan.in_file = file_rows_;
        for (const std::string& id : order_) {
            const Record& p = prods_.at(id);
            if (in_file_.count(id) || is_archived(p)) continue;
            const bool history = DataStoreInternals::product_has_history(s_, id);
            (history ? plan.to_archive : plan.to_delete)++;
            Texts& names = history ? plan.archive_names : plan.delete_names;
            if (names.size() < 10) names.push_back(text_of(member(p, "name")));
        }
        return plan;
    }

    ProductImportResult run(const Record& author) {
        // The copy is made before the transaction opens, so it holds the catalogue as it was, and
        // a failure to make it stops the import with nothing changed.
        if (replace_) safety_copy();
        // Keeps the store's _bulk flag set for the row pass only. The destructor clears it and
        // reloads the product list however the block is left, so an exception cannot leave the
        // flag on.
        struct Bulk {
            DataStore& s;
            explicit Bulk(DataStore& store) : s(store) { s._bulk = true; }
            ~Bulk() {
                s._bulk = false;
                s.reload_products();
            }
        };
        try {
            s_.conn().transaction([&] {
                {
                    const Bulk bulk(s_);
                    for (size_t i = 0; i < t_.rows.size(); ++i) row(i);
                    // Must follow the last row, since products are removed by what in_file_ lacks
                    // once every row has been handled.
                    if (replace_) remove_missing();
                }
                // The receipts see the goods through the list reloaded just now.
                write_receipts(author);
                write_debts(author);
                write_stocktake(author);
            });
        } catch (...) {
            // When a row throws, Bulk has already reloaded the list, but still inside the
            // transaction. This second reload runs after the rollback.
            s_.reload_products();  // the list must not keep what was rolled back
            throw;
        }
        // The list was read when the row pass ended; the documents written after it read
        // in their own changes.
        return r_;
    }

  private:
    // Loads every product, archived ones included, so that a row can bring an archived product
    // back. An id's place is its index in order_, noted just before the id is appended.
    void read_products() {
        for (const Record& p : s_.conn().query("SELECT * FROM products ORDER BY rowid")) {
            const std::string id = text_of(p["id"]);
            place_[id] = order_.size();
            order_.push_back(id);
            prods_[id] = p;
            index_plu(id);
        }
        // Archived products are indexed first and active ones second. Where both have the same
        // code or name, the later entry overwrites the earlier, so a row matches the active
        // product.
        for (bool archived : {true, false})
            for (const std::string& id : order_) {
                const Record& p = prods_.at(id);
                if (is_archived(p) != archived) continue;
                index_product(id);
            }
    }

    // The PLU key each product of the catalogue as it stood before the import holds now,
    // so that finding the holder of a key reads only its holders, not every product.
    void index_plu(const std::string& id) {
        const auto at = place_.find(id);
        if (at == place_.end()) return;  // made by this import
        // The old entry goes first: if a row moves a product from one PLU to another, the freed
        // key must not look taken to the rows after it.
        if (const auto old = plu_of_.find(id); old != plu_of_.end()) {
            plu_holders_[old->second].erase(at->second);
            plu_of_.erase(old);
        }
        const std::string plu = text_of(member(prods_.at(id), "plu"));
        if (plu.empty()) return;
        const std::string k = plu_key(plu);
        plu_of_[id] = k;
        plu_holders_[k].insert(at->second);
    }

    void index_product(const std::string& id) {
        const Record& p = prods_.at(id);
        for (const std::string& c : alt_codes(p)) by_code_[c] = id;
        const std::string bc = text_of(member(p, "barcode"));
        if (!bc.empty()) by_code_[bc] = id;
        by_name_[name_key(text_of(member(p, "name")))] = id;
    }

    Texts row_codes(const SheetRow& row) const {
        // The order carries meaning: codes[0] becomes the main barcode and the rest the
        // alternates. If the barcode cell gives no code, the first code of the "alt" cell takes
        // the main place.
        Texts codes = split_barcodes(cell_record(t_.cell(row, "barcode")));
        for (const std::string& c : split_barcodes(cell_record(t_.cell(row, "alt"))))
            if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
        return codes;
    }

    // Barcode first (the first known code decides); by name only when the row has no code
    // or the named product has no barcode.
    std::optional<std::string> match(const Texts& codes, const std::string& name) const {
        for (const std::string& c : codes)
            if (const auto it = by_code_.find(c); it != by_code_.end()) return it->second;
        const auto it = by_name_.find(name_key(name));
        if (it == by_name_.end()) return std::nullopt;
        // A row "Cola" with the new code 111 does not match a stored "Cola" whose barcode is 222,
        // so it makes a second product. If the stored one has no barcode, the row matches it and
        // gives it 111.
        if (codes.empty() || text_of(member(prods_.at(it->second), "barcode")).empty())
            return it->second;
        return std::nullopt;
    }

    // The goods the file names, matched as the row pass will match them: a code that an
    // earlier row of another name claimed does not count for this row, so that the plan
    // never lists for removal a product the file keeps.
    void first_pass() {
        // Maps a code to the first name that claimed it. emplace leaves an existing claim alone,
        // so a repeated code counts only for a row of the same name, as in claim_codes.
        std::unordered_map<std::string, std::string> claimed;
        for (const SheetRow& row : t_.rows) {
            const std::string nm = cell_name(t_.cell(row, "name"));
            if (nm.empty()) continue;
            ++file_rows_;
            Texts codes;
            for (const std::string& c : row_codes(row))
                if (const auto [it, fresh] = claimed.emplace(c, nm); fresh || it->second == nm)
                    codes.push_back(c);
            const auto ex = match(codes, nm);
            if (!ex) continue;
            in_file_.insert(*ex);
            std::string fp = t_.present.count("plu") ? clean_plu(cell_record(t_.cell(row, "plu")))
                                                     : std::string();
            if (fp.empty() && !codes.empty()) fp = label_plu(codes[0]);
            // The PLU the file gives this product, or "" when it gives none; real_conflict reads
            // it to see whether a holder is about to give its PLU up. If several rows match one
            // product, the last one counts.
            file_plu_[*ex] = fp.empty() ? "" : plu_key(fp);
        }
    }

    void safety_copy() {
        s_.refuse_if_damaged();
        std::filesystem::create_directories(s_.backup_dir());
        const std::string stamp = iso_seconds(now());  // YYYY-MM-DDTHH:MM:SS
        // Only the digits of the stamp are kept, since a colon is not allowed in a Windows file
        // name. The fourteen digits are split after the eighth, which puts the day and the time in
        // separate parts of the name.
        std::string compact;
        for (char c : stamp.substr(0, 19))
            if (std::isdigit(static_cast<unsigned char>(c))) compact += c;
        const std::string name = "idxaldan_evvel_" + s_.mode() + "_" + compact.substr(0, 8) + "_" +
                                 compact.substr(8) + ".db";
        db_copy(s_.conn(), (std::filesystem::path(s_.backup_dir()) / name).string());
    }

    std::string prefix(size_t i, const std::string& name) const {
        return "Sətir " + std::to_string(ImportTable::row_number(i)) + ": \"" + name + "\" — ";
    }

    // Handles one row from claiming its codes to committing it. A failed check refuses this row
    // alone and the import goes on; an exception other than the two caught here leaves the method
    // and undoes the whole import.
    void row(size_t i) {
        const SheetRow& row = t_.rows[i];
        const std::string name = cell_name(t_.cell(row, "name"));
        if (name.empty()) {
            r_.skipped++;
            return;
        }
        reset_pending();  // nothing of a refused row before it carries over
        Texts messages;
        // Claims are made before the row's checks and stay even if the row is then refused, so a
        // later row of another name cannot take its codes. first_pass counts them in the same way.
        const Texts codes = claim_codes(row, name, prefix(i, name), messages);
        const auto existing = match(codes, name);
        std::optional<std::string> saved;
        Record data;
        const auto write = [&] {
            // Has to be inside `write`, so that the savepoint below also undoes the return from
            // the archive. prods_ goes on showing the product as archived until commit_row reads
            // it back.
            if (existing && is_archived(prods_.at(*existing)))
                s_.conn().run("UPDATE products SET archived = 0 WHERE id = ?", {*existing});
            data = row_data(row, name, codes, existing, prefix(i, name), messages);
            saved = save(existing, data);
            stock_line(row, *saved, name, prefix(i, name), messages);
        };
        try {
            // A row writes nothing before its checks have passed (they run before the
            // product's insert or update), so only a row that first brings its product
            // back from the archive needs a savepoint to undo that.
            if (existing && is_archived(prods_.at(*existing)))
                s_.conn().transaction(write);
            else
                write();
        } catch (const RowRefused&) {
            // The messages were added before the throw, so there is nothing to add here; clearing
            // `saved` keeps the row from being committed.
            saved.reset();
        } catch (const ValidationError& e) {
            messages.push_back(prefix(i, name) + e.what());
            saved.reset();
        }
        r_.errors.insert(r_.errors.end(), messages.begin(), messages.end());
        if (saved) commit_row(*saved, existing.has_value(), data);
    }

    Texts claim_codes(const SheetRow& row, const std::string& name, const std::string& pre,
                      Texts& messages) {
        // Suppose "Cola" has claimed 111 and a later row "Fanta" lists 111 and 222. Then 111 is
        // reported and dropped, and Fanta goes on with 222 as its main barcode. Two rows of the
        // same name may share a code, and names are compared here with their case.
        Texts kept, taken;
        for (const std::string& c : row_codes(row)) {
            const auto it = seen_codes_.find(c);
            (it != seen_codes_.end() && it->second != name ? taken : kept).push_back(c);
        }
        if (!taken.empty()) {
            std::string list;
            for (const std::string& c : taken) list += (list.empty() ? "" : ", ") + c;
            messages.push_back(pre + "barkod " + list + " faylda \"" + seen_codes_.at(taken[0]) +
                               "\" malında da var, bu malda yazılmadı");
        }
        for (const std::string& c : kept) seen_codes_[c] = name;
        return kept;
    }

    // Puts in only what the row gives. A field left out of `data` keeps its stored value when an
    // existing product is updated, so an empty cell mostly means no change.
    Record row_data(const SheetRow& row, const std::string& name, const Texts& codes,
                    const std::optional<std::string>& existing, const std::string& pre,
                    Texts& messages) {
        Record data = {{"name", name}};
        for (const char* key : {"category", "unit"})
            if (const std::string v = cell_name(t_.cell(row, key)); !v.empty()) data[key] = v;
        number_fields(row, data, pre, messages);
        // Unlike the fields of number_fields, a wholesale price that is negative or no number is
        // left out without a message, and the row goes on.
        if (t_.present.count("wholesale_price"))
            if (const auto w = num(t_.cell(row, "wholesale_price"), std::nullopt); w && *w >= 0)
                data["wholesale_price"] = money(*w);
        if (!codes.empty()) data["barcode"] = codes[0];
        const CellValue bc = t_.cell(row, "barcode");
        // Codes 111, 222 and 333 give the barcode 111 and the alternates "222,333". A single code
        // gives an empty text, which replaces the stored alternates. When the row has no code and
        // its barcode cell is empty, the field is left out and they stay.
        if (!codes.empty() || !(bc.empty() || cell_text(bc).empty())) {
            std::string alt;
            for (size_t k = 1; k < codes.size(); ++k) alt += (k > 1 ? "," : "") + codes[k];
            data["alt_barcodes"] = alt;
        }
        vat_field(row, data);
        for (const char* key : {"weighed", "quick", "discount_eligible", "bonus_eligible"})
            if (t_.present.count(key))
                if (const auto f = flag(t_.cell(row, key), std::nullopt)) data[key] = *f;
        // Runs last because it builds on the fields set above: it overrides the "weighed" column
        // and gives a unit only where the row has none.
        plu_field(row, name, existing, codes.empty() ? "" : codes[0], data, pre, messages);
        return data;
    }

    void number_fields(const SheetRow& row, Record& data, const std::string& pre, Texts& messages) {
        static const std::pair<const char*, const char*> FIELDS[] = {
            {"cost", "alış qiyməti"}, {"price", "satış qiyməti"}, {"min_stock", "min. stok"}};
        // The throw waits until all the fields are checked, so a row with the cost "abc" and the
        // price -5 reports both at once.
        bool bad = false;
        for (const auto& [key, label] : FIELDS) {
            if (!t_.present.count(key)) continue;
            const CellValue v = t_.cell(row, key);
            const std::string k = key;
            // An empty min_stock cell is written as 0, while an empty cost or price falls through
            // both branches and is left out of `data`.
            const auto x = num(v, k == "min_stock" ? std::optional<double>(0.0) : std::nullopt);
            if (x && *x >= 0) {
                data[key] = k == "min_stock" ? *x : money(*x);
            } else if (!(v.empty() || cell_text(v).empty())) {
                messages.push_back(pre + label + " rəqəm deyil");
                bad = true;
            }
        }
        if (bad) throw RowRefused{};
    }

    void vat_field(const SheetRow& row, Record& data) const {
        if (!t_.present.count("vat_eligible")) return;
        const std::string vs = norm(t_.cell(row, "vat_eligible"));
        if (vs.empty()) return;
        // "no" must be the whole text, since it could be part of an ordinary word; the words below
        // count anywhere in the cell.
        bool exempt = vs == "no";
        for (const char* w : {"siz", "без", "azad", "yox"})
            exempt |= vs.find(w) != std::string::npos;
        // Strips percent signs, spaces and points from both ends: "0 %" leaves "0" and is exempt,
        // "18%" leaves "18" and is not. A cell of such signs alone leaves "", which is not exempt
        // either.
        const size_t a = vs.find_first_not_of("% ."), b = vs.find_last_not_of("% .");
        const std::string core = a == std::string::npos ? "" : vs.substr(a, b - a + 1);
        exempt |= core == "0" || core == "00" || core == "000";
        data["vat_eligible"] = exempt ? 0 : 1;
    }

    // The PLU a label barcode with zero weight carries; "" for any other code.
    static std::string label_plu(const std::string& code) {
        const auto sc = parse_scale_barcode(code);
        return sc && sc->value == 0 ? sc->item : std::string();
    }

    // Takes the PLU from its own cell or, when that is empty, from a label barcode. A clash with
    // another row or product removes only the PLU: the row is still saved, and the weighed mark
    // and unit set here stay.
    void plu_field(const SheetRow& row, const std::string& name,
                   const std::optional<std::string>& existing, const std::string& code,
                   Record& data, const std::string& pre, Texts& messages) {
        const CellValue raw = t_.cell(row, "plu");
        const bool cell_given = !(raw.empty() || cell_text(raw).empty());
        const std::string plu = cell_given ? clean_plu(cell_record(raw)) : label_plu(code);
        if (plu.empty()) return;
        data["plu"] = plu;
        data["weighed"] = 1;
        if (!data.contains("unit")) data["unit"] = "kq";
        // A PLU longer than the scale format's code field only brings a message and is still
        // written.
        const int len = current_scale_format().code_len;
        if (cell_given && static_cast<int>(plu.size()) > len)
            messages.push_back(pre + "PLU " + plu + " " + std::to_string(plu.size()) +
                               " rəqəmlidir, tərəzi barkodunda " + std::to_string(len) +
                               " rəqəm seçilib (Ayarlar → Etiket və tərəzi)");
        const std::string k = plu_key(plu);
        const auto other = seen_plu_.find(k);
        const auto holder = db_plu_holder(k, existing.value_or(""));
        if (other != seen_plu_.end() && other->second != name) {
            messages.push_back(pre + "PLU " + plu + " faylda \"" + other->second +
                               "\" malında da var, yazılmadı");
            data.erase("plu");
        } else if (holder && real_conflict(*holder, k)) {
            messages.push_back(pre + "PLU " + plu + " proqramda \"" +
                               text_of(member(prods_.at(*holder), "name")) +
                               "\" malındadır, yazılmadı");
            data.erase("plu");
        } else {
            seen_plu_[k] = name;
            // The row may still fail when it is saved, so the PLU is counted later, in commit_row.
            pending_plu_ = true;
        }
    }

    // The active product of the catalogue as it stood before the import holding PLU `k`.
    std::optional<std::string> db_plu_holder(const std::string& k,
                                             const std::string& exclude) const {
        const auto holders = plu_holders_.find(k);
        if (holders == plu_holders_.end()) return std::nullopt;
        // The set keeps the places sorted, and order_ only grows at its end during the import, so
        // each place still points to the same product.
        for (size_t at : holders->second) {  // in the catalogue's order
            const std::string& id = order_[at];
            if (id == exclude || is_archived(prods_.at(id))) continue;
            return id;
        }
        return std::nullopt;
    }

    // Whether the product will still hold the PLU once the import is done.
    bool real_conflict(const std::string& id, const std::string& k) const {
        // A product the file does not name keeps its PLU in an ordinary import but is deleted or
        // archived in a replacing one, so only the former is a conflict.
        if (!in_file_.count(id)) return !replace_;
        const auto it = file_plu_.find(id);
        // A holder named by the file is in the way if its row gives no PLU or this same one. If A
        // holds 5, B holds 7 and the file swaps them, A may take 7 at once, because B's row gives
        // it 5.
        return it == file_plu_.end() || it->second.empty() || it->second == k;
    }

    // `data` has no stock for a new product either: quantities reach the store only through the
    // receipts or the stocktake written after the row pass.
    std::string save(const std::optional<std::string>& existing, const Record& data) {
        if (!existing) return s_.add_product(data);
        Record patch = data;
        patch.erase("unit");  // an existing product keeps its unit and stock
        s_.update_product(*existing, patch);
        return *existing;
    }

    void stock_line(const SheetRow& row, const std::string& id, const std::string& name,
                    const std::string& pre, Texts& messages) {
        if (stock_mode_ == "receipt") {
            // In this mode an empty, unreadable, zero or negative quantity just makes no receipt
            // line, with no message.
            const auto q = num(t_.cell(row, "stock"));
            if (!q || *q <= 0) return;
            const auto c = num(t_.cell(row, "cost"), std::nullopt);
            // Read after the row was saved, so the fallback is the cost the product has now. It is
            // used when the row gives no cost of its own.
            const Record stored =
                s_.conn().query_one("SELECT cost FROM products WHERE id = ?", {id});
            pending_line_ =
                ReceiptLine{cell_name(t_.cell(row, "supplier")),
                            {{"product_id", id},
                             {"name", name},
                             {"quantity", *q},
                             {"cost", c && *c >= 0 ? Record(money(*c)) : stored["cost"]}}};
        } else if (stock_mode_ == "set") {
            const CellValue v = t_.cell(row, "stock");
            // An empty cell leaves the product uncounted, whereas 0 is a real count that sets its
            // stock to nothing. A bad or negative quantity is reported, but the row's other fields
            // stay saved.
            if (v.empty() || cell_text(v).empty()) return;
            const auto q = num(v, std::nullopt);
            if (!q)
                messages.push_back(pre + "stok rəqəm deyil");
            else if (*q < 0)
                messages.push_back(pre + "mənfi qalıq (" + quantity_text(*q) + ") keçirilmədi");
            else
                pending_count_ = *q;
        }
    }

    // What a row that got through its savepoint leaves for later rows.
    void commit_row(const std::string& id, bool existed, const Record& written) {
        (existed ? r_.updated : r_.created)++;
        // The counter stays null until the first PLU is written, so a result without any differs
        // from a count.
        if (pending_plu_) r_.plu = r_.plu.value_or(0) + 1;
        if (!existed) order_.push_back(id);
        // A new product is what the row wrote; a matched one is read back, since the
        // update leaves its other fields as they were.
        prods_[id] = existed ? s_.conn().query_one("SELECT * FROM products WHERE id = ?", {id})
                             : made_record(id, written);
        // Both index calls read prods_, so they must come after the record above has been
        // replaced. They also let a later row find a product this import made, which then counts
        // as updated.
        index_plu(id);
        in_file_.insert(id);
        index_product(id);
        if (pending_line_) receipt_.push_back(*pending_line_);
        if (pending_count_) {
            // When two rows count the same product, say 5 and then 8, it keeps its first place in
            // the list with the last count, 8. Receipt lines, in contrast, are all kept.
            if (!counted_.count(id)) counted_order_.push_back(id);
            counted_[id] = *pending_count_;
        }
        reset_pending();
    }

    // The catalogue fields the import's indexes read, of a product the import made from
    // `written`.
    static Record made_record(const std::string& id, const Record& written) {
        Record p = written;
        p["id"] = id;
        p["archived"] = 0;
        return p;
    }

    void reset_pending() {
        pending_plu_ = false;
        pending_line_.reset();
        pending_count_.reset();
    }

    // in_file_ holds the matches of the first pass as well as the committed rows, so a product
    // whose row was refused is still kept. Products already archived are passed over and not
    // counted.
    void remove_missing() {
        int deleted = 0, archived = 0;
        for (const std::string& id : order_) {
            if (in_file_.count(id) || is_archived(prods_.at(id))) continue;
            if (DataStoreInternals::product_has_history(s_, id)) {
                // Only a product with history is archived; it also loses its "quick" mark.
                s_.conn().run("UPDATE products SET archived = 1, quick = 0 WHERE id = ?", {id});
                ++archived;
            } else {
                s_.conn().run("DELETE FROM products WHERE id = ?", {id});
                ++deleted;
            }
        }
        r_.deleted = deleted;
        r_.archived = archived;
        s_.audit(REPLACE_ACTION, "faylda " + std::to_string(file_rows_) + " mal; silindi " +
                                     std::to_string(deleted) + ", arxivə düşdü " +
                                     std::to_string(archived));
    }

    void write_receipts(const Record& author) {
        // A vector, not a map, so that receipts are written in the order the suppliers first
        // appear. Lines for X, Y and X make two receipts, the first with two lines; lines without
        // a supplier share a receipt of their own.
        std::vector<std::pair<std::string, Record>> groups;
        for (const ReceiptLine& line : receipt_) {
            auto it = std::find_if(groups.begin(), groups.end(),
                                   [&](const auto& g) { return g.first == line.supplier; });
            if (it == groups.end())
                it = groups.insert(groups.end(), {line.supplier, Record::array()});
            it->second.push_back(line.item);
        }
        for (const auto& [supplier, items] : groups) {
            if (!supplier.empty()) s_._supplier_id_by_name(supplier);
            s_.add_receipt(items, supplier, OPENING_STOCK_INVOICE, OPENING_NOTE, author["user"],
                           author["username"]);
        }
        // Counts lines, not documents: the three lines of the example above give 3.
        r_.receipt_lines = static_cast<int>(receipt_.size());
    }

    // Writes one opening debt for each usable row below the debt sheet's header. Rows without a
    // name, or whose amount is empty, zero or no number, are skipped without a message.
    void write_debts(const Record& author) {
        r_.debts = 0;
        const auto header = debt_header();
        if (!header) return;
        const auto [head, name_col, amount_col] = *header;
        for (size_t i = head + 1; i < t_.debt_rows.size(); ++i) {
            const SheetRow& row = t_.debt_rows[i];
            const std::string name = name_col < row.size() ? cell_name(row[name_col]) : "";
            const auto amount = num(amount_col < row.size() ? row[amount_col] : CellValue{});
            if (name.empty() || !amount || *amount == 0) continue;
            const Record sid = s_._supplier_id_by_name(name);
            // Tested before the permission check, so a file whose debts are all recorded already
            // can be imported by a user who is no administrator.
            if (has_opening_debt(sid, *amount)) {
                r_.errors.push_back("Firma \"" + name + "\" — ilkin borc " + plain_money(*amount) +
                                    " ₼ artıq yazılıb, təkrar yazılmadı");
                continue;
            }
            // An opening debt is a money move for administrators, as everywhere else: the
            // whole import is refused (and rolled back) for anyone else who acts.
            if (!trim(s_.actor_username()).empty() && !actor_is_admin(s_))
                throw PermissionError(IMPORT_DEBTS_REFUSED);
            s_.add_supplier_opening_debt(sid, *amount, author["user"], author["username"]);
            r_.debts = *r_.debts + 1;
        }
    }

    // A second import of the same workbook must not write the same opening debt again.
    bool has_opening_debt(const Record& sid, double amount) {
        if (sid.is_null()) return false;
        // The total is compared within half a hundredth because it is a floating-point value. A
        // different amount for the same supplier is no repeat: with 100 recorded, 100 is skipped
        // and 120 is written.
        const Record n = s_.conn().scalar(
            "SELECT COUNT(*) FROM receipts WHERE supplier_id = ? AND invoice_no = ? "
            "AND ABS(total - ?) < 0.005",
            {sid, DEBT_INVOICE, money(amount)});
        return n.is_number() && n.get<int64_t>() > 0;
    }

    std::optional<std::tuple<size_t, size_t, size_t>> debt_header() const {
        static const Texts NAME_WORDS = {"firma", "ad", "поставщик", "контрагент", "наименование"};
        static const Texts AMOUNT_WORDS = {"borc",          "borcu", "долг",
                                           "задолженность", "сумма", "məbləğ"};
        // The words are tried in order of preference, not the columns from left to right: a header
        // with "Ad" before "Firma" gives the "Firma" column. The whole cell must equal the word.
        const auto find = [](const Texts& hdr, const Texts& words) -> std::optional<size_t> {
            for (const std::string& w : words)
                if (const auto it = std::find(hdr.begin(), hdr.end(), w); it != hdr.end())
                    return static_cast<size_t>(it - hdr.begin());
            return std::nullopt;
        };
        // Both columns must be found in the same row, within the first 20. A title row above the
        // header has no such pair and is passed over.
        for (size_t r = 0; r < std::min<size_t>(20, t_.debt_rows.size()); ++r) {
            Texts hdr;
            for (const CellValue& c : t_.debt_rows[r]) hdr.push_back(norm(c));
            const auto n = find(hdr, NAME_WORDS), a = find(hdr, AMOUNT_WORDS);
            if (n && a) return std::make_tuple(r, *n, *a);
        }
        return std::nullopt;
    }

    // The stock the file gives each counted product, as one stocktake document: the stock
    // documents store keeps the lines whose count differs, sets their stock and refuses a
    // document without a difference, which leaves nothing to count.
    void write_stocktake(const Record& author) {
        // With no counted product inventory_lines stays null, which differs from the 0 given when
        // products were counted but none was off.
        if (counted_order_.empty()) return;
        Record items = Record::array();
        for (const std::string& id : counted_order_)
            items.push_back({{"product_id", id}, {"counted", counted_.at(id)}});
        try {
            const std::string doc = s_.add_stock_doc("inventory", items, nullptr, "",
                                                     STOCKTAKE_NOTE, author["user"],
                                                     author["username"]);
            // Read back because the document may keep fewer lines than were sent, and the result
            // reports those kept.
            const Record written = s_.get_stock_doc(doc);
            const Record& kept = member(written, "items");
            r_.inventory_lines = kept.is_array() ? static_cast<int>(kept.size()) : 0;
        } catch (const ValidationError&) {
            r_.inventory_lines = 0;
        }
    }

    DataStore& s_;
    ImportTable t_;
    std::string stock_mode_;
    bool replace_;
    // The stored ids in rowid order, followed by the products this import makes. Ids are only ever
    // appended, which keeps the indexes in place_ and plu_holders_ valid.
    Texts order_;
    // The last known record of each product, refreshed by commit_row. Between saving and
    // committing a row it is older than the database.
    std::unordered_map<std::string, Record> prods_;
    std::unordered_map<std::string, std::string> by_code_, by_name_;
    std::unordered_set<std::string> in_file_;
    std::unordered_map<std::string, std::string> file_plu_;
    std::unordered_map<std::string, size_t> place_;  // id -> place in order_, before the import
    // The PLU key a product is filed under in plu_holders_, kept so that index_plu can find and
    // erase the old entry. The two must change together.
    std::unordered_map<std::string, std::string> plu_of_;
    std::unordered_map<std::string, std::set<size_t>> plu_holders_;
    int file_rows_ = 0;
    // The name that first claimed each code or PLU key in the row pass.
    std::unordered_map<std::string, std::string> seen_codes_, seen_plu_;
    std::vector<ReceiptLine> receipt_;
    std::unordered_map<std::string, double> counted_;
    Texts counted_order_;
    ProductImportResult r_;
    // The three pending fields belong to the row in progress. They are cleared when a row starts,
    // so a refused row passes nothing on, and again when it is committed.
    bool pending_plu_ = false;
    std::optional<ReceiptLine> pending_line_;
    std::optional<double> pending_count_;
};

}  // namespace

// The stock mode plays no part in a plan, but `replace` must be true for a file without goods to
// be refused here as it would be in the import itself.
ProductImportPlan plan_products_replace(DataStore& store, const std::string& path) {
    return ImportRun(store, path, "none", true).plan();
}

ProductImportResult import_products(DataStore& store, const std::string& path,
                                    const std::string& stock_mode, bool replace,
                                    const Record& author) {
    ProductImportResult r = ImportRun(store, path, stock_mode, replace).run(author);
    // Null tells the caller that removal was not part of this import, which a 0 would not.
    if (!replace) r.deleted = r.archived = std::nullopt;
    return r;
}

ProductImportPlan LocalProductImporter::_plan_replace(const std::string& path) {
    auto store = open_store(mode_, db_path_);
    return plan_products_replace(*store, path);
}

ProductImportResult LocalProductImporter::_import_file(const std::string& path,
                                                       const ProductImportChoice& choice,
                                                       const Record& author) {
    auto store = open_store(mode_, db_path_);
    // Must come before the import, since write_debts asks the store who is acting to decide
    // whether opening debts may be written.
    store->set_actor(text_of(author["username"]), text_of(author["user"]));
    return import_products(*store, path, choice.stock_mode, choice.replace(), author);
}

}  // namespace varokan
