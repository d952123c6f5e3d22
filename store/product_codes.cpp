// The code tables of one product list and the readings of scale and GS1 codes.
#include "store/product_codes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <vector>

#include "store/barcode_rules.h"
#include "store/gs1_fields.h"
#include "store/money.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

constexpr size_t SCALE_BARCODE_LEN = 13;
constexpr size_t SCALE_BODY_LEN = 12;  // the digits before the check digit
// A stripped code at least this long is tried as a GS1 text; a shorter one, such as a 13-digit
// EAN, goes straight to the plain lookup.
constexpr size_t GS1_MIN_LEN = 18;

// Takes an unsigned char because std::isspace is undefined for negative values, which bytes of
// UTF-8 text are where char is signed.
bool strippable(unsigned char c) { return std::isspace(c) || (c >= 28 && c <= 31); }

}  // namespace

std::string strip_code(const std::string& code) {
    size_t first = 0, last = code.size();
    while (first < last && strippable(static_cast<unsigned char>(code[first]))) ++first;
    while (last > first && strippable(static_cast<unsigned char>(code[last - 1]))) --last;
    return code.substr(first, last - first);
}

// The two forms undo each other: "0012345678905" gives "012345678905", which gives the first
// again. Callers may look up the "" without a test, since find() answers null for it.
std::string code_twin(const std::string& code) {
    if (!all_digits(code)) return "";
    if (code.size() == 13 && code.front() == '0') return code.substr(1);
    if (code.size() == 12) return "0" + code;
    return "";
}

std::optional<ScaleReading> parse_scale_barcode(const std::string& code, const ScaleFormat& format) {
    const std::string c = strip_code(code);
    if (c.size() != SCALE_BARCODE_LEN || !all_digits(c)) return std::nullopt;
    std::vector<std::string> prefixes(format.prefixes.begin(), format.prefixes.end());
    // With prefixes "2" and "22", a code that begins with 22 must be read under "22", or its item
    // code would start one digit early.
    std::stable_sort(prefixes.begin(), prefixes.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // Raised to 1 before the cast, because a negative length would become a huge size_t.
    const size_t len = static_cast<size_t>(std::max(format.code_len, 1));
    for (const std::string& prefix : prefixes) {
        if (prefix.empty() || !c.starts_with(prefix)) continue;
        // With prefix "22" and code length 5, "2200123015006" has its value at 7: the item is
        // "00123", the value "01500" is 1500, and the final 6 is left out.
        const size_t value_at = prefix.size() + len;
        // At least one digit must remain for the value. Prefix and item take at least two of the
        // 12, so std::stoll gets one to ten digits and cannot overflow.
        if (value_at >= SCALE_BODY_LEN) return std::nullopt;
        return ScaleReading{c.substr(prefix.size(), len),
                            std::stoll(c.substr(value_at, SCALE_BODY_LEN - value_at))};
    }
    return std::nullopt;
}

std::optional<ScaleReading> parse_scale_barcode(const std::string& code) {
    return parse_scale_barcode(code, current_scale_format());
}

bool is_scale_code(const std::string& code) {
    const std::string c = strip_code(code);
    return c.size() <= 6 && all_digits(c);
}

namespace {

// The fields of a product that the tables read, as stored.
struct CodeFields {
    const Record* barcode = nullptr;
    const Record* alt = nullptr;
    const Record* box = nullptr;
    const Record* plu = nullptr;
    const Record* weighed = nullptr;
};

// The order must match `out` in FieldSpots::of, and the count must match its loop and `spot_`.
const char* const CODE_FIELD_NAMES[] = {"barcode", "alt_barcodes", "box_barcode", "plu", "weighed"};

// Where each code field stands in a product record: the rows of one table share their
// order of fields, so the positions found on the first record are only confirmed on the
// others (one short comparison each) instead of searched.
class FieldSpots {
  public:
    CodeFields of(const Record& p) {
        CodeFields f;
        const Record** out[] = {&f.barcode, &f.alt, &f.box, &f.plu, &f.weighed};
        if (!p.is_object()) return f;
        const auto& obj = p.get_ref<const Record::object_t&>();
        const auto at = [&obj](size_t i) -> const auto& { return *(obj.begin() + static_cast<std::ptrdiff_t>(i)); };
        for (size_t k = 0; k < 5; ++k) {
            // The name is compared even at a remembered position, so a record with another field
            // order costs a search and never yields the wrong field.
            if (spot_[k] < obj.size() && at(spot_[k]).first == CODE_FIELD_NAMES[k]) {
                *out[k] = &at(spot_[k]).second;
                continue;
            }
            // A field the record lacks leaves its pointer null and the remembered spot unchanged.
            for (size_t i = 0; i < obj.size(); ++i)
                if (at(i).first == CODE_FIELD_NAMES[k]) {
                    spot_[k] = i;
                    *out[k] = &at(i).second;
                    break;
                }
        }
        return f;
    }

  private:
    size_t spot_[5] = {0, 0, 0, 0, 0};
};

// The text of a stored code; "" for none.
std::string code_of(const Record* v) {
    if (!v || v->is_null()) return "";
    if (v->is_string()) return v->get_ref<const std::string&>();
    return text_of(*v);
}

// Two absent fields are equal, but an absent field and a stored null are not; that difference only
// costs a rebuild of the tables.
bool same(const Record* a, const Record* b) {
    if (!a || !b) return a == b;
    return *a == *b;
}

}  // namespace

// emplace keeps an entry that already exists, so going through the list in order makes the first
// product win a duplicate code. A null list leaves the tables empty, and no lookup then reaches
// `list_`.
ProductCodes::ProductCodes(ProductList list) : list_(std::move(list)) {
    if (!list_) return;
    main_.reserve(list_->size());
    FieldSpots spots;
    for (uint32_t i = 0; i < list_->size(); ++i) {
        const CodeFields f = spots.of((*list_)[i]);
        const std::string barcode = code_of(f.barcode);
        if (!barcode.empty()) main_.emplace(barcode, i);
        if (f.alt && !(f.alt->is_string() && f.alt->get_ref<const std::string&>().empty()))
            for (const std::string& code : split_barcodes(*f.alt))
                if (!code.empty()) alt_.emplace(code, i);
        if (const std::string box = code_of(f.box); !box.empty()) box_.emplace(box, i);
        // Stored under plu_key, the same key find_by_plu makes from its argument; the two must
        // stay alike.
        if (const std::string plu = code_of(f.plu); !plu.empty()) plu_.emplace(plu_key(*f.plu), i);
        if (f.weighed && truth_of(*f.weighed) && is_scale_code(barcode)) scale_.emplace(plu_key(barcode), i);
    }
}

// Compares stored values, not their texts, so a PLU changed from the number 5 to the text "5"
// counts as different. Each list has its own FieldSpots because their field orders may differ.
bool ProductCodes::take_over(const ProductList& list) {
    if (!list || !list_ || list->size() != list_->size()) return false;
    FieldSpots mine, theirs;
    for (size_t i = 0; i < list->size(); ++i) {
        const CodeFields a = mine.of((*list_)[i]), b = theirs.of((*list)[i]);
        if (!same(a.barcode, b.barcode) || !same(a.alt, b.alt) || !same(a.box, b.box) ||
            !same(a.plu, b.plu) || !same(a.weighed, b.weighed))
            return false;
    }
    // The table positions now lead into the new list. Pointers given out earlier still point into
    // the old one, which this object no longer keeps alive.
    list_ = list;
    return true;
}

// Tables hold positions rather than pointers, which is what lets take_over exchange the list
// beneath them.
const Record* ProductCodes::find(const Table& table, const std::string& code) const {
    if (code.empty()) return nullptr;
    const auto it = table.find(code);
    return it == table.end() ? nullptr : &(*list_)[it->second];
}

const Record* ProductCodes::find_plain(const std::string& code) const {
    const std::string twin = code_twin(code);
    if (const Record* p = find(main_, code)) return p;
    if (const Record* p = find(main_, twin)) return p;
    // The additional barcode of whichever product comes first, the code's or its twin's.
    const Record* a = find(alt_, code);
    const Record* b = find(alt_, twin);
    // Comparing addresses stands for comparing list positions, which needs the records to lie in
    // one contiguous array.
    if (a && b) return a < b ? a : b;
    return a ? a : b;
}

const Record* ProductCodes::find_by_barcode(const std::string& code) const {
    const std::string c = strip_code(code);
    if (c.empty()) return nullptr;
    if (c.size() >= GS1_MIN_LEN && !find(main_, c)) {
        if (const auto gs1 = parse_gs1(c)) {
            if (const Record* p = find_plain(gs1->ean)) return p;
            // Once the text parses as GS1, the answer rests on its ean and gtin alone; the whole
            // text is not tried as an additional barcode.
            return gs1->gtin != gs1->ean ? find_plain(gs1->gtin) : nullptr;
        }
    }
    return find_plain(c);
}

const Record* ProductCodes::find_by_plu(const Record& plu) const {
    return find(plu_, plu.is_null() ? std::string() : plu_key(plu));
}

// A weighed product's own short barcode wins over another product's equal PLU.
const Record* ProductCodes::find_by_scale_code(const Record& code) const {
    const std::string key = code.is_null() ? std::string() : plu_key(code);
    if (key.empty()) return nullptr;
    if (const Record* p = find(scale_, key)) return p;
    return find_by_plu(code);
}

ProductCodes::Resolved ProductCodes::resolve(const std::string& code, const ScaleFormat& format) const {
    const std::string c = strip_code(code);
    const Record* found = c.empty() ? nullptr : find_by_barcode(c);
    // Decided before the scale reading, so a piece product whose barcode happens to begin with a
    // scale prefix is sold as one piece, not by weight.
    if (found && !truth_of(member(*found, "weighed"))) return {found, 1.0};
    const auto reading = is_valid_ean13(c) ? parse_scale_barcode(c, format) : std::nullopt;
    if (reading) {
        if (const Record* p = find_by_scale_code(reading->item)) {
            if (reading->value <= 0) return {p, 1.0};
            // A value of 1500 gives 1.5, and a value of 1 gives the lower bound, 0.001.
            return {p, std::max(0.001, round_places(static_cast<double>(reading->value) / 1000.0, 3))};
        }
    }
    return found ? Resolved{found, 1.0} : Resolved{};
}

// The reference lasts until a later call rebuilds the tables, which destroys the object it refers
// to.
const ProductCodes& ProductCodesCache::of(const ProductList& list) {
    const ScaleFormat format = current_scale_format();
    const bool same_format = format.prefixes == format_.prefixes && format.code_len == format_.code_len;
    // The pointer comparison comes first, so an unchanged list skips the product-by-product pass
    // of take_over.
    if (codes_ && same_format && (codes_->list() == list || codes_->take_over(list))) return *codes_;
    codes_ = std::make_unique<ProductCodes>(list);
    // Set only after the build, so a constructor that throws leaves the old tables paired with
    // their own format.
    format_ = format;
    return *codes_;
}

}  // namespace varokan
