// What invoice files write in their column titles, labels and titles, in Azerbaijani,
// Russian, Turkish and English, in the form a cell takes once normalised (_inv_norm).
#include "store/invoice_reader.h"
#include "store/invoice_words.h"

namespace varokan {

// The keys are what InvoiceColumnMap is filed under, so they must stay as its readers spell them.
// Short titles stand inside longer ones of another field: "mal" is a name but "mal kodu" a
// barcode, "qiyməti" a cost but "satış qiyməti" a sale. A whole title beats a word inside it, so
// the longer form goes to the right field because it is listed in full. A cell that names a field
// here is also refused by company_row.
const std::vector<InvoiceField> INVOICE_FIELDS = {
    {"name",
     {"ad", "adı", "malın adı", "mal adı", "malın adı və təsviri", "məhsul", "məhsulun adı",
      "məhsul adı", "mal", "mallar", "malın", "təsvir", "adlandırma", "наименование",
      "наименование товара", "товар", "товары", "название", "номенклатура", "ürün", "ürün adı",
      "malzeme", "malzeme adı", "açıklama", "stok adı", "name", "product", "product name", "item",
      "description", "goods"}},
    {"barcode",
     {"barkod", "barkodu", "bar kod", "ştrix kod", "ştrixkod", "kod", "kodu", "mal kodu",
      "artikul", "artikulu", "штрихкод", "штрих-код", "штрих код", "код", "артикул",
      "ürün kodu", "stok kodu", "barkod no", "barcode", "bar code", "ean", "sku", "code",
      "article", "art"}},
    {"qty",
     {"say", "sayı", "miqdar", "miqdarı", "ədəd", "количество", "кол-во", "кол", "miktar",
      "adet", "qty", "quantity", "pcs", "count"}},
    {"cost",
     {"qiymət", "qiyməti", "alış qiyməti", "alış", "alış qiy", "vahid qiymət",
      "vahidin qiyməti", "цена", "цена закупки", "закупочная цена", "цена за ед", "fiyat",
      "birim fiyat", "birim fiyatı", "alış fiyatı", "price", "unit price", "cost",
      "purchase price"}},
    {"series",
     {"seriya", "seriyası", "seriya nömrəsi", "partiya", "серия", "партия", "seri", "seri no",
      "parti", "batch", "lot", "lot no", "series"}},
    {"expiry",
     {"son tarix", "son istifadə tarixi", "istifadə müddəti", "yararlılıq müddəti",
      "bitmə tarixi", "срок годности", "годен до", "son kullanma tarihi", "skt", "expiry",
      "expiry date", "exp", "exp date", "best before"}},
    {"sum",
     {"məbləğ", "məbləği", "cəm", "cəmi", "cəmi məbləğ", "сумма", "стоимость", "tutar",
      "toplam", "toplam tutar", "sum", "amount", "total", "line total"}},
    {"sale",
     {"satış", "satış qiyməti", "pərakəndə", "pərakəndə qiymət", "розничная цена",
      "цена розничная", "розница", "цена продажи", "satış fiyatı", "perakende", "retail",
      "retail price", "sale price"}},
    {"char", {"xarakteristika", "xarakteristikası", "характеристика", "özellik", "characteristic"}},
    {"disc",
     {"endirim", "endirim faizi", "скидка", "iskonto", "indirim", "discount", "disc"}},
};

// Each fact must be spelled as MetaReader::take compares it; another spelling is dropped silently.
// label_of wants the whole cell or a colon right after the word, so for "ödəniləcək məbləğ: 50"
// the shorter "ödəniləcək" is passed over and the longer entry gives "50".
const std::vector<InvoiceLabel> INVOICE_LABELS = {
    {"supplier",
     {"firma", "təchizatçı", "tədarükçü", "göndərən", "mal göndərən", "satıcı", "поставщик",
      "продавец", "грузоотправитель", "tedarikçi", "supplier", "vendor", "seller"}},
    {"prev_debt",
     {"əvvəlki borc", "köhnə borc", "keçmiş borc", "qalıq borc", "əvvəlki qalıq",
      "предыдущий долг", "прошлый долг", "долг на начало", "önceki borç", "devreden borç",
      "previous debt", "previous balance"}},
    {"to_pay",
     {"ödəniləcək", "ödəniləcək məbləğ", "ödənilməli", "ödənilməli məbləğ", "cəmi ödəniləcək",
      "yekun ödəniş", "к оплате", "итого к оплате", "всего к оплате", "ödenecek",
      "ödenecek tutar", "amount due", "to pay", "total due"}},
    {"date", {"tarix", "tarixi", "qaimə tarixi", "дата", "tarih", "date"}},
};

// names_title finds these anywhere in a cell, so "faktura" also catches "qaimə-faktura № 12", and
// a very short word here would catch unrelated cells. The search compares bytes: "счет" does not
// cover "счёт". A cell with one of them is never taken as the company.
const std::vector<std::string> INVOICE_TITLE_WORDS = {
    "qaimə",   "qaime",   "faktura",   "накладная", "счет-фактура", "счёт-фактура", "счет",
    "счёт",    "fatura",  "irsaliye",  "invoice",   "waybill"};

// As starts, these cover longer texts: "total" covers "total due". "genel toplam" needs its own
// entry because it does not begin with "toplam".
const std::vector<std::string> INVOICE_TOTAL_STARTS = {"cəmi",  "cemi",  "итого", "всего",
                                                       "yekun", "total", "toplam", "genel toplam"};

// Expiry labels stand beside the series ones because a char cell may hold both, as in "Seriya
// AB12, son tarix 2026-12-31".
const std::vector<std::string> SERIES_LABELS = {"seriya", "partiya", "серия", "партия", "seri",
                                                "lot",    "batch",   "series", "son tarix",
                                                "годен до", "срок годности", "exp", "skt"};

}  // namespace varokan
