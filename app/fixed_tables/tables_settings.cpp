// Settings window tables: the pages with their icons, titles and hints, their headings,
// search words and subtitles, the search over the page list, and the fiscal page's lock.
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/fixed_tables/tables.h"
#include "store/digest.h"
#include "store/installation.h"
#include "store/text_fold.h"

namespace varokan::app {

// The first field is the page's key, by which SET_GROUP_OF, SET_KEYWORDS and SET_DESC are looked
// up, so a new page needs a row in each of them under the same key. The row order matters:
// set_search keeps it and set_headings takes the order of the headings from it. The table is built
// at the first call, and the reference holds from then on.
const std::vector<SetTab>& SET_TABS() {
    static const std::vector<SetTab> tabs = {
        {"biz", "🏪", "Biznes", "ad, ünvan, loqo"},
        {"receipt", "📃", "Çek və printer", "şablon, pul qutusu, A4"},
        {"label", "🏷", "Etiket və tərəzi", "etiket printeri, PLU"},
        {"rules", "🛒", "Satış qaydaları", "stok, aksiya, kassa düymələri"},
        {"codes", "🔐", "Kodlar və icazələr", "qaytarma, silmə, nisyə"},
        {"bonus", "🎁", "Bonus və hədiyyə kartı", "alıcı, satıcı, kartlar"},
        {"wa", "🎂", "WhatsApp, ad günü", "çek, təbrik, kupon"},
        {"pform", "🗒", "Məhsul forması", "xanalar, natsenka, düymələr"},
        {"network", "🌐", "Şəbəkə", "server, kassalar"},
        {"mobile", "📱", "Mobil kassa", "telefondan satış"},
        {"vrmobil", "📲", "Varokan Mobil", "telefon tətbiqi, sayım"},
        {"fiscal", "🗎", "Vergi kassası", "Omnitech NKA"},
        {"backup", "💾", "Ehtiyat nüsxə", "fləşka, sayt, kabinet"},
        {"look", "🎨", "Görünüş", "tema, ekran, səbət"},
    };
    return tabs;
}

// Pages under one heading stand next to each other in SET_TABS. A page without a row here brings
// no heading, because set_headings skips it.
const TextTable& SET_GROUP_OF() {
    static const TextTable groups = {
        {"biz", "MAĞAZA"},     {"receipt", "MAĞAZA"},  {"label", "MAĞAZA"},
        {"rules", "SATIŞ"},    {"codes", "SATIŞ"},     {"bonus", "SATIŞ"},
        {"wa", "SATIŞ"},       {"pform", "MALLAR"},    {"network", "QOŞULMA"},
        {"mobile", "QOŞULMA"}, {"vrmobil", "QOŞULMA"}, {"fiscal", "QOŞULMA"},
        {"backup", "SİSTEM"},  {"look", "SİSTEM"},
    };
    return groups;
}

// Extra words by which a page is found besides its title and hint. They can be written as they
// read, since set_search_text folds them in the same way as the query. A page without a row is
// still found by its title and hint.
const TextTable& SET_KEYWORDS() {
    static const TextTable words = {
        {"biz", "ad ünvan telefon vöen loqo qr giriş ekranı obyekt dükan mağaza"},
        {"receipt", "çek printer şablon pul qutusu a4 qaimə loqo çap kağız 58 80"},
        {"label", "etiket printer tərəzi barkod plu prefiks ölçü 1c rulon"},
        {"rules",
         "stok mənfi anbar mağaza aksiya endirim faiz kassa satış düyməsi hədiyyə ka satıcı "
         "bron təmizlə limit"},
        {"codes", "kod icazə qaytarma f9 silmə səbət nisyə jurnal admin kartı parol"},
        {"bonus", "bonus alıcı satıcı faiz minimum çek hədiyyə kartı kart"},
        {"wa", "whatsapp ad günü təbrik kupon mesaj çek göndər"},
        {"pform",
         "məhsul mal forma xana əlavə barkod son istifadə tarixi qutu natsenka marja alış "
         "satış qiyməti tərəziyə yüklə düymə firmanın malları"},
        {"network", "şəbəkə server kassa müştəri ip port kompüter adı rol"},
        {"mobile", "mobil kassa telefon brauzer pin qr https tailscale printer"},
        {"vrmobil", "varokan mobil android tətbiq telefon sayım inventarizasiya izləmə"},
        {"fiscal", "vergi kassası omnitech nka fiskal"},
        {"backup", "ehtiyat nüsxə fləşka disk sayt kabinet bərpa backup"},
        {"look", "görünüş tema rəng bütöv ekran səbət şəkil idarəetmə paneli yenilə"},
    };
    return words;
}

// The "vrmobil" text begins with a std::string because two plain literals cannot be joined with +.
const TextTable& SET_DESC() {
    static const TextTable desc = {
        {"biz", "Giriş ekranında, çekdə və sənədlərdə görünür"},
        {"receipt", "Çekin görünüşü, çek printeri, pul qutusu və A4 çap"},
        {"label", "Barkod etiket printeri və tərəzi barkodları"},
        {"rules", "Kassada satışın qaydaları"},
        {"codes",
         "Kassirin Admin icazəsi ilə edə biləcəyi əməliyyatlar. Kod yoxdursa — icazə kodsuzdur."},
        {"bonus",
         "Faiz 0 olarsa bonus hesablanmır. Bonus satışın ödənilən məbləğindən (endirim və "
         "bonusla ödənişdən sonra) hesablanır."},
        {"wa",
         "Çeki WhatsApp-a göndərmək və müştərilərin ad günü təbriki (endirim / hədiyyə kodu "
         "ilə)."},
        {"pform",
         "Mal formasında hansı xanalar görünsün, qiymətlər necə hesablansın, hansı düymələr "
         "olsun"},
        {"network",
         "Bu kompüterin rolu: tək, server və ya kassa (müştəri). Yadda saxlayanda proqram "
         "yenidən açılır."},
        {"mobile",
         "Telefonun brauzerindən satış — mağazada Wi-Fi ilə, kənarda internet (Tailscale) ilə."},
        {"vrmobil", std::string("Android tətbiqi: dükanı telefondan izləmək") + ", " +
                        "telefonla mal qəbulu və sayım" + ". " +
                        "İnternet ilə hər yerdən işləyir — məlumat şifrəli gedir."},
        {"fiscal",
         "Satışlar vergi kassasına (Omnitech, API v2) göndərilir. Ayarlar yalnız bu kompüterə "
         "aiddir — hər kassanın öz aparatı olur."},
        {"backup", "Bazanın nüsxələri — kompüter xarab olsa da məlumat itməsin"},
        {"look", "Proqramın görünüşü (bu kompüterdə)"},
    };
    return desc;
}

// The table is a parameter, so the caller decides which subtitles apply. A key without a row gives
// an empty text.
std::string set_desc(const TextTable& desc, std::string_view key) {
    const auto* text = lookup(desc, key);
    return text ? *text : "";
}

// The blanks between title, hint and search words keep a query word from matching across a seam,
// as a query word never holds a blank itself.
std::string set_search_text(const SetTab& tab) {
    const auto* words = lookup(SET_KEYWORDS(), tab.key);
    return sfold(tab.title + " " + tab.hint + " " + (words ? *words : ""));
}

Texts set_query_words(const std::string& query) {
    // sfold trims and joins the words with single spaces.
    const std::string q = sfold(query);
    Texts words;
    // For "pul a4" (6 characters) the first blank is at 3, which gives "pul" and moves on to 4.
    // There find reports npos, min turns it into 6, "a4" is taken, and 7 ends the loop. An empty
    // query gives no words.
    for (std::size_t at = 0; at < q.size();) {
        const auto end = std::min(q.find(' ', at), q.size());
        words.push_back(q.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Each word may stand anywhere, in any order and inside a longer word: "ka" is found in "kassa".
// With no words the answer is true, which is why an empty query keeps the whole page list. Both
// sides must be folded already.
bool set_text_holds(const std::string& text, const Texts& words) {
    for (const auto& w : words)
        if (text.find(w) == std::string::npos) return false;
    return true;
}

// The query is folded once, the text of each page anew at each call. The result holds copies in
// the order of `tabs`.
std::vector<SetTab> set_search(const std::vector<SetTab>& tabs, const std::string& query) {
    const Texts words = set_query_words(query);
    std::vector<SetTab> kept;
    for (const auto& tab : tabs)
        if (set_text_holds(set_search_text(tab), words)) kept.push_back(tab);
    return kept;
}

// Each heading comes once, where its first page stands. Given the result of a search, it leaves
// out headings with no page left: receipt, label and look give "MAĞAZA", "SİSTEM".
Texts set_headings(const std::vector<SetTab>& tabs) {
    Texts headings;
    for (const auto& tab : tabs) {
        const auto* heading = lookup(SET_GROUP_OF(), tab.key);
        if (heading && !contains(headings, *heading)) headings.push_back(*heading);
    }
    return headings;
}

// ----- The fiscal page's lock -----

namespace {

// The digest in its stored form (64 lower-case hexadecimal characters), or "".
std::string normal_digest(const std::string& text) {
    const std::string t = trim(text);
    // The length is taken after trimming, so a line end around a stored digest does no harm.
    if (t.size() != 64) return "";
    std::string out;
    for (char c : t) {
        // The cast is needed because isxdigit and tolower are undefined for negative values, which
        // a char of a UTF-8 letter can have.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The one digest that the setter, the getter and the lock check share. It is empty until one is
// set, and an empty digest lets no password through.
std::string& expected_digest() {
    static std::string digest;
    return digest;
}

}  // namespace

// Blanks around the typed text do not count. Stored digests were made with the same prefix, so
// changing the prefix or the trimming makes every one of them stop matching.
std::string fiscal_pass_digest(const std::string& typed) {
    return sha256_hex(std::string(FISCAL_PASS_PREFIX) + trim(typed));
}

// The reference shows the current value: a later set_fiscal_pass_hash changes what it reads.
const std::string& FISCAL_PASS_HASH() { return expected_digest(); }

// A malformed digest does not leave the former one in place but clears it, after which
// fiscal_pass_ok refuses every password checked against it.
void set_fiscal_pass_hash(const std::string& digest) { expected_digest() = normal_digest(digest); }

// Any value that is not an object, a missing field, a field that is not a string and a malformed
// digest all end as "".
std::string fiscal_pass_hash_of(const Record& installation) {
    if (!installation.is_object()) return "";
    const auto it = installation.find("fiscal_pass_hash");
    return it != installation.end() && it->is_string() ? normal_digest(it->get<std::string>()) : "";
}

void load_fiscal_pass_hash(const std::string& dir) {
    std::filesystem::path path = std::filesystem::path(dir) / INSTALLATION_FILE;
    // The variable names the whole file, not a folder, so `dir` no longer matters when it is set.
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VAROKAN_INSTALL_FILE"); env && *env) path = env;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    // Parsing runs without exceptions: a missing, empty or broken file gives a value that is not
    // an object, hence "". Loading therefore replaces the digest in every case and never keeps an
    // earlier one.
    set_fiscal_pass_hash(fiscal_pass_hash_of(Record::parse(text.str(), nullptr, false)));
}

bool fiscal_pass_ok(const std::string& typed, const std::string& expected) {
    const std::string want = normal_digest(expected);
    // Without a usable digest nothing is accepted, not even an empty password.
    if (want.empty()) return false;
    const std::string got = fiscal_pass_digest(typed);
    // normal_digest has made `want` exactly 64 characters, the length of a SHA-256 in hexadecimal,
    // so reading got.size() bytes stays inside both texts. CRYPTO_memcmp takes the same time
    // wherever the first difference is.
    return CRYPTO_memcmp(want.data(), got.data(), got.size()) == 0;
}

bool fiscal_pass_ok(const std::string& typed) {
    // A lock that is set decides alone: when it refuses the password, the stored digest is not
    // tried.
    if (!FISCAL_LOCK().empty()) return fiscal_lock_ok(typed, FISCAL_LOCK());
    return fiscal_pass_ok(typed, FISCAL_PASS_HASH());
}

// ----- The window's accessors of the tables an edition replaces -----

}  // namespace varokan::app
