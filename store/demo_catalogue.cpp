/*
 * Keeps the demo shop's goods, sizes, suppliers and people in function-local statics, each built
 * on the first call and handed out by const reference. The tables are tied together by text and
 * position: a category's name in the goods table is the key for its sizes and its supplier, and
 * the supplier number is a position in the supplier list. A category renamed in one place only
 * raises no error; it loses its sizes or falls back to supplier 3. The builder draws random
 * numbers while it walks these rows, so their order is part of what a seed produces.
 */
#include "store/demo_catalogue.h"

#include <map>

namespace varokan {

// A row reads name, price, unit, perishable, popularity. The unit must be exactly "kq" for the
// builder to treat a good as weighed: "Ağ pendir" at 9.5 gets a plu and no barcode. Popularity
// does several jobs: squared, it sets the receipt quantities and the sales weight, so 3 counts as
// 9, and from 5 up it marks the good as quick. A bracket in the name keeps a row from getting size
// variants.
const std::vector<DemoCategory>& demo_goods() {
    static const std::vector<DemoCategory> table = {
        {"İçkilər",
         {{"Sirab 0.5 L", 0.8, "ədəd", 0, 5},
          {"Sirab 1.5 L", 1.4, "ədəd", 0, 4},
          {"Badamlı 0.5 L", 0.7, "ədəd", 0, 5},
          {"Badamlı 1.5 L", 1.2, "ədəd", 0, 4},
          {"Ayran 0.5 L", 1.1, "ədəd", 1, 3},
          {"Alma şirəsi 1 L", 2.6, "ədəd", 0, 3},
          {"Portağal şirəsi 1 L", 2.8, "ədəd", 0, 3},
          {"Gazlı limonad 1 L", 1.6, "ədəd", 0, 3},
          {"Kompot (vişnə) 1 L", 2.2, "ədəd", 0, 2},
          {"Enerji içkisi 0.25 L", 2.4, "ədəd", 0, 3},
          {"Tarxun 0.5 L", 1.3, "ədəd", 0, 2},
          {"Mineral su 1 L", 1.0, "ədəd", 0, 3}}},
        {"Süd məhsulları",
         {{"Süd 1 L", 2.1, "ədəd", 1, 5},
          {"Süd 0.5 L", 1.2, "ədəd", 1, 4},
          {"Kefir 1 L", 2.3, "ədəd", 1, 4},
          {"Qatıq 0.5 kq", 1.9, "ədəd", 1, 4},
          {"Kərə yağı 200 q", 4.2, "ədəd", 1, 3},
          {"Smetana 400 q", 2.7, "ədəd", 1, 3},
          {"Ağ pendir", 9.5, "kq", 1, 3},
          {"Şor", 6.5, "kq", 1, 2},
          {"Kəsmik 250 q", 2.4, "ədəd", 1, 2},
          {"Yoqurt (çiyələk) 120 q", 0.9, "ədəd", 1, 3}}},
        {"Çörək və un",
         {{"Çörək (ağ)", 0.6, "ədəd", 1, 5},
          {"Təndir çörəyi", 0.8, "ədəd", 1, 4},
          {"Lavaş 5 əd.", 1.0, "ədəd", 1, 4},
          {"Bulka (kişmişli)", 0.7, "ədəd", 1, 3},
          {"Un 2 kq", 2.8, "ədəd", 0, 3},
          {"Simit", 0.5, "ədəd", 1, 3}}},
        {"Ət və kolbasa",
         {{"Kolbasa (doktor)", 12.5, "kq", 1, 3},
          {"Sosiska (toyuq)", 8.9, "kq", 1, 3},
          {"Toyuq budu", 7.2, "kq", 1, 3},
          {"Qiymə (mal)", 16.0, "kq", 1, 2},
          {"Salyami", 18.0, "kq", 1, 2},
          {"Yumurta 10 əd.", 2.6, "ədəd", 0, 5}}},
        {"Meyvə-tərəvəz",
         {{"Pomidor", 2.2, "kq", 0, 5},
          {"Xiyar", 1.8, "kq", 0, 5},
          {"Kartof", 0.9, "kq", 0, 5},
          {"Soğan", 0.7, "kq", 0, 4},
          {"Alma (Quba)", 1.6, "kq", 0, 4},
          {"Banan", 2.9, "kq", 0, 4},
          {"Limon", 3.2, "kq", 0, 3},
          {"Portağal", 2.5, "kq", 0, 3},
          {"Kələm", 0.8, "kq", 0, 2},
          {"Bibər (şirin)", 3.5, "kq", 0, 2},
          {"Göyərti dəstə", 0.4, "ədəd", 0, 3}}},
        {"Bakaleya",
         {{"Düyü 1 kq", 2.9, "ədəd", 0, 3},
          {"Makaron 400 q", 1.1, "ədəd", 0, 4},
          {"Şəkər 1 kq", 1.8, "ədəd", 0, 4},
          {"Duz 1 kq", 0.5, "ədəd", 0, 2},
          {"Günəbaxan yağı 1 L", 3.4, "ədəd", 0, 4},
          {"Noxud 1 kq", 2.4, "ədəd", 0, 2},
          {"Mərci 1 kq", 2.6, "ədəd", 0, 2},
          {"Qarabaşaq 1 kq", 2.7, "ədəd", 0, 2},
          {"Tomat pastası 380 q", 2.1, "ədəd", 0, 3},
          {"Qara çay 100 q", 3.5, "ədəd", 0, 4},
          {"Yaşıl çay 100 q", 3.8, "ədəd", 0, 2},
          {"Qəhvə 3-ü 1-də", 0.3, "ədəd", 0, 4},
          {"Ani qəhvə 100 q", 7.9, "ədəd", 0, 2},
          {"Mürəbbə (əncir) 450 q", 4.6, "ədəd", 0, 2}}},
        {"Şirniyyat",
         {{"Şokolad (südlü) 90 q", 2.2, "ədəd", 0, 4},
          {"Peçenye 300 q", 1.9, "ədəd", 0, 4},
          {"Vafli 200 q", 1.5, "ədəd", 0, 3},
          {"Konfet (çeşid)", 8.5, "kq", 0, 3},
          {"Saqqız", 0.5, "ədəd", 0, 4},
          {"Şokolad batonçik", 1.2, "ədəd", 0, 4},
          {"Keks 250 q", 2.3, "ədəd", 1, 2},
          {"Dondurma (plombir)", 1.0, "ədəd", 0, 3}}},
        {"Məişət",
         {{"Yuyucu toz 3 kq", 9.9, "ədəd", 0, 2},
          {"Qab yuyan 1 L", 2.9, "ədəd", 0, 3},
          {"Tualet kağızı 4 əd.", 2.4, "ədəd", 0, 3},
          {"Kağız dəsmal 2 əd.", 2.1, "ədəd", 0, 2},
          {"Sabun", 0.9, "ədəd", 0, 3},
          {"Şampun 400 ml", 5.5, "ədəd", 0, 2},
          {"Diş pastası", 2.8, "ədəd", 0, 2},
          {"Zibil paketi 30 əd.", 1.6, "ədəd", 0, 2}}},
        {"Uşaq məhsulları",
         {{"Uşaq bezi (4) 30 əd.", 17.5, "ədəd", 0, 2},
          {"Uşaq salfeti 72 əd.", 2.9, "ədəd", 0, 2},
          {"Uşaq pürəsi 100 q", 1.6, "ədəd", 0, 2}}},
    };
    return table;
}

// The factor multiplies the price of the base row and the suffix is added to its name as it
// stands: "Düyü 1 kq" at 2.9 with " (5 kq)" and 4.6 gives "Düyü 1 kq (5 kq)" at 13.34. A factor
// below the pack's count, such as 5.6 for six, makes the pack cheaper than its single pieces.
// "Meyvə-tərəvəz" has no entry, so fruit and vegetables come in one size.
const std::vector<std::pair<std::string, double>>& demo_sizes(const std::string& category) {
    static const std::map<std::string, std::vector<std::pair<std::string, double>>> sizes = {
        {"İçkilər", {{" (qutu 6 əd.)", 5.6}, {" (soyuq)", 1.1}}},
        {"Şirniyyat", {{" (böyük)", 1.8}, {" (mini)", 0.5}}},
        {"Bakaleya", {{" (5 kq)", 4.6}, {" (premium)", 1.4}}},
        {"Süd məhsulları", {{" (kənd)", 1.3}, {" (az yağlı)", 1.05}}},
        {"Məişət", {{" (ekonom)", 0.75}, {" (böyük)", 1.7}}},
        {"Çörək və un", {{" (kəpəkli)", 1.2}}},
        {"Ət və kolbasa", {{" (premium)", 1.35}}},
        {"Uşaq məhsulları", {{" (5)", 1.1}, {" (3)", 0.95}}},
    };
    // Static because the function returns a reference; a local empty list would be gone by the
    // time the caller looped over it.
    static const std::vector<std::pair<std::string, double>> none;
    const auto it = sizes.find(category);
    // Both sides are const lvalues of one type, so this gives a reference to the stored list and
    // copies nothing.
    return it == sizes.end() ? none : it->second;
}

// Order matters here: demo_supplier_of() names these by position and the receipt numbers use that
// position plus one. A new name belongs at the end; one put in the middle would shift the goods of
// those after it.
const std::vector<std::string>& demo_suppliers() {
    static const std::vector<std::string> names = {"Kənd Süd MMC",     "Təndir Çörək",
                                                   "Meyvə Bazarı",     "Ərzaq Topdan",
                                                   "Təmizlik Dünyası", "İçki Distribusiya"};
    return names;
}

// The result is used as an index without a check, so each number here must be below the length of
// demo_suppliers(). Four categories share supplier 3, which therefore has the longest receipts by
// number of categories.
int demo_supplier_of(const std::string& category) {
    static const std::map<std::string, int> of = {
        {"Süd məhsulları", 0}, {"Çörək və un", 1},     {"Meyvə-tərəvəz", 2},
        {"Ət və kolbasa", 3},  {"Bakaleya", 3},        {"Şirniyyat", 3},
        {"Uşaq məhsulları", 3}, {"Məişət", 4},          {"İçkilər", 5}};
    const auto it = of.find(category);
    // The fallback holds as long as the supplier list has at least four names.
    return it == of.end() ? 3 : it->second;
}

// The store must accept every login here: a refusal, such as for a name it already has, makes the
// builder throw and ends the build.
const std::vector<DemoPerson>& demo_cashiers() {
    static const std::vector<DemoPerson> people = {{"aysel", "Aysel Kassir"},
                                                   {"elcin", "Elçin Kassir"}};
    return people;
}

// The builder reads this list twice, once to save the sellers in the shop and once to fill the
// choices for sales, so both hold the same spelling.
const std::vector<std::string>& demo_sellers() {
    static const std::vector<std::string> names = {"Rəşad", "Günel", "Tural"};
    return names;
}

// A name's position decides its habits in the builder: every third gets a birthday, every fourth
// from index 1 stops buying early, and every ninth gets credit. Index 9 meets all three rules.
// Moving names therefore changes who does what, even with the same seed.
const std::vector<std::string>& demo_customer_names() {
    static const std::vector<std::string> names = {
        "Əli Məmmədov",     "Leyla Həsənova",   "Rəşid Quliyev",    "Nərmin Əliyeva",
        "Elvin İsmayılov",  "Səbinə Hüseynova", "Kamran Rzayev",    "Aytən Cəfərova",
        "Orxan Babayev",    "Günay Abbasova",   "Murad Süleymanov", "Lalə Qasımova",
        "Fərid Nəsirov",    "Sevinc Kərimova",  "Tural Mustafayev", "Aynur Hacıyeva",
        "Vüqar Əhmədov",    "Könül Vəliyeva",   "Ramil Orucov",     "Zərifə Bağırova",
        "Cavid Novruzov",   "Şəbnəm Salmanova", "Nicat Əsgərov",    "Ülviyyə Zeynalova",
        "Emin Musayev",     "Fidan Rəhimova",   "Samir Tağıyev",    "Nigar Paşayeva",
        "Anar Hümbətov",    "Xədicə Məlikova",  "Ruslan Kazımov",   "Aysel Mirzəyeva",
        "İlkin Səfərov",    "Gülnar Axundova",  "Elnur Yusifov",    "Mehriban İmanova",
        "Toğrul Əlizadə",   "Vəfa Sadıqova",    "Rauf Heydərov",    "Pərvin Namazova",
        "Səməd Şükürov",    "Nailə Ağayeva",    "Kənan Məhərrəmov", "Türkan Əkbərova",
        "Zaur Fətullayev"};
    return names;
}

}  // namespace varokan
