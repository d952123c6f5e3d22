/*
 * Recognises the parts of an order's table by their words: column headings, total lines, and
 * sample or fee lines. Headings are handed out as a sorted list of phrases, which the caller
 * matches itself; the other two functions take a line's words and answer yes or no. The word lists
 * are folded once, on first use, and kept in function-local statics, whose initialisation C++
 * makes thread-safe. Words passed in must already be folded the same way, since they are compared
 * for plain equality.
 */
#include "pdf/order_words.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "pdf/text_units.h"

namespace varokan::pdf {

namespace {

struct RoleWords {
    // The views point into string literals, which live as long as the program, so copying or
    // keeping them is safe.
    ColumnRole role;
    std::vector<std::string_view> phrases;
};

// Header words by column. A phrase is compared word by word after folding, so "Q-TY",
// "Кол-во" and "Ölçü:" are found as they are printed.
const std::vector<RoleWords>& role_words() {
    // A phrase and a longer one that begins with it may name different columns: "total" is an
    // amount but "total qty" a quantity, "item" a model but "item name" a description. That works
    // only while longer phrases are tried first, which header_phrases() arranges.
    static const std::vector<RoleWords> table = {
        {ColumnRole::Model,
         {"article", "article no", "article number", "art", "art no", "artikul", "artikl", "артикул", "арт",
          "model", "model no", "model kodu", "модель", "style", "style no", "style number", "item no",
          "item code", "item", "code", "product code", "kod", "код", "ref", "reference", "sku", "mal kodu",
          "malın kodu", "məhsul kodu", "ürün kodu", "stok kodu", "kodu", "款号", "货号", "型号", "款式编号",
          "编号"}},
        {ColumnRole::Description,
         {"description", "item description", "description of goods", "goods description", "name",
          "item name", "product", "product name", "goods", "təsvir", "ad", "adı", "malın adı", "mal adı",
          "məhsulun adı", "məhsul", "mal", "наименование", "название", "описание", "товар", "açıklama",
          "ürün", "ürün adı", "品名", "名称", "描述", "产品名称", "商品名称"}},
        {ColumnRole::Color, {"colour", "color", "colours", "colors", "rəng", "rəngi", "цвет", "renk", "颜色", "顏色"}},
        {ColumnRole::SizeGroup,
         {"size", "sizes", "size range", "ölçü", "ölçülər", "ölçüsü", "размер", "размеры", "beden", "bedenler",
          "尺码", "尺寸"}},
        {ColumnRole::Quantity,
         {"qty", "q ty", "quantity", "pcs", "pieces", "total qty", "total pcs", "total quantity", "say",
          "sayı", "miqdar", "miqdarı", "ədəd", "кол во", "количество", "кол", "шт", "adet", "miktar",
          "toplam adet", "数量", "件数", "总数量", "合计数量"}},
        {ColumnRole::Price,
         {"price", "unit price", "price per unit", "price pc", "fob", "fob price", "qiymət", "qiyməti",
          "vahid qiyməti", "цена", "цена за ед", "fiyat", "fiyatı", "birim fiyat", "birim fiyatı", "单价",
          "价格"}},
        {ColumnRole::Amount,
         {"amount", "total", "total amount", "total price", "total value", "sum", "line total", "məbləğ",
          "məbləği", "cəmi", "cəm", "сумма", "стоимость", "tutar", "toplam", "toplam tutar", "tutarı",
          "金额", "总价", "总金额", "合计"}},
        // Known columns of no use to us, named so their words never join a neighbour.
        {ColumnRole::Other,
         {"no", "nr", "photo", "picture", "image", "şəkil", "фото", "resim", "görsel", "图片", "composition",
          "fabric", "material", "tərkib", "состав", "unit", "vahid", "ед", "ед изм", "birim", "单位",
          "barcode", "barkod", "штрихкод", "hs code", "remark", "remarks", "qeyd", "примечание", "not"}},
    };
    return table;
}

// The size test must come first: std::equal reads as many words as the prefix has and would run
// past the end of a shorter line. An empty prefix matches every line, so each listed phrase must
// fold to at least one word.
bool has_prefix(const std::vector<std::string>& words, const std::vector<std::string>& prefix) {
    return words.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), words.begin());
}

std::vector<std::vector<std::string>> phrase_list(std::initializer_list<std::string_view> phrases) {
    std::vector<std::vector<std::string>> out;
    for (std::string_view p : phrases) out.push_back(folded_words(p));
    return out;
}

}  // namespace

const std::vector<HeaderPhrase>& header_phrases() {
    static const std::vector<HeaderPhrase> phrases = [] {
        std::vector<HeaderPhrase> out;
        for (const RoleWords& r : role_words())
            for (std::string_view p : r.phrases) out.push_back({folded_words(p), r.role});
        // Length is counted in words, not letters: "price per unit" (3) comes before "unit price"
        // (2) and "price" (1). The sort is stable, so phrases of equal length keep the table's
        // order, and the earlier role comes first if a phrase is ever listed twice.
        std::stable_sort(out.begin(), out.end(), [](const HeaderPhrase& a, const HeaderPhrase& b) {
            return a.words.size() > b.words.size();
        });
        return out;
    }();
    return phrases;
}

// Only the opening words are compared; whatever follows, such as the figures, is ignored. The
// words "grand total 120" give true with `sub` false, and "sub total 120" gives true with `sub`
// true. `sub` is written on every call, so it tells something only when the result is true.
bool is_total_line(const std::vector<std::string>& words, bool& sub) {
    static const auto subtotals = phrase_list({"subtotal", "sub total", "ara toplam", "ara cəm", "小计",
                                               "промежуточный итог", "carried forward"});
    static const auto totals = phrase_list({"total", "totals", "grand total", "cəmi", "cəm", "yekun",
                                            "yekun məbləğ", "итого", "всего", "toplam", "genel toplam", "合计",
                                            "总计", "总额"});
    // The assignment is also the return value, so a subtotal sets `sub` and answers true in one
    // step.
    for (const auto& p : subtotals)
        if (has_prefix(words, p)) return sub = true;
    sub = false;
    return std::any_of(totals.begin(), totals.end(), [&](const auto& p) { return has_prefix(words, p); });
}

// Unlike a total, a mark counts anywhere in the line, and one is enough: "express courier" matches
// through its second word. A new entry must therefore be a word that goods descriptions do not
// use, and a single one, because it is compared with one word at a time.
bool names_sample_or_fee(const std::vector<std::string>& words) {
    static const std::set<std::string, std::less<>> marks = [] {
        std::set<std::string, std::less<>> s;
        for (std::string_view w :
             {"sample", "samples", "numunə", "nümunə", "nümunəsi", "образец", "образцы", "numune", "样品", "样衣",
              "样板", "fee", "fees", "charge", "charges", "shipping", "freight", "delivery", "courier",
              "commission", "handling", "insurance", "haqqı", "çatdırılma", "daşınma", "komissiya", "доставка",
              "комиссия", "сбор", "kargo", "nakliye", "ücret", "ücreti", "komisyon", "运费", "快递费",
              "手续费", "费用", "discount", "endirim", "скидка", "indirim", "折扣"})
            s.insert(fold(w));
        return s;
    }();
    return std::any_of(words.begin(), words.end(), [](const std::string& w) { return marks.count(w) > 0; });
}

}  // namespace varokan::pdf
