// The shop logo for receipts and A4 documents: one opaque PNG kept as base64 text in
// the meta table, so that every computer of the shop prints the same picture.
#include <string>

#include "store/data_store.h"
#include "store/digest.h"
#include "store/file_bytes.h"
#include "store/logo_image.h"
#include "store/meta_table.h"

namespace varokan {

namespace {

constexpr const char* kLogoKey = "logo_png";
constexpr const char* kDefaultSize = "M";

std::string picture_size_text(const LogoPng& logo) {
    return std::to_string(logo.width) + "×" + std::to_string(logo.height);
}

}  // namespace

int64_t DataStore::set_logo(const std::optional<std::string>& path, const Bytes& data) {
    // A named file wins over the bytes; the system's error of a failed read goes on as it is.
    const std::string bytes = path && !path->empty() ? read_file_bytes(*path) : data.data;
    if (bytes.empty()) {
        write_meta(conn(), kLogoKey, "");
        return 0;
    }
    const LogoPng logo = make_logo_png(bytes);
    write_meta(conn(), kLogoKey, base64_encode(logo.png));
    audit("Loqo yükləndi", picture_size_text(logo));
    return static_cast<int64_t>(logo.png.size());
}

Bytes DataStore::logo_png() {
    const std::string text = text_of(get_meta(kLogoKey, ""));
    if (text.empty()) return Bytes{};
    return Bytes{base64_decode_lenient(text)};
}

Record DataStore::logo_cfg() {
    std::string size = text_of(get_meta("logo_size", kDefaultSize));
    if (!LOGO_SIZES.count(size)) size = kDefaultSize;
    return {{"receipt", text_of(get_meta("logo_receipt", "")) == "1"},
            {"a4", text_of(get_meta("logo_a4", "")) == "1"},
            {"size", size}};
}

}  // namespace varokan
