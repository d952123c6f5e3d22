/*
 * Packs a copy of the database, encrypts it and passes it to the relay in numbered parts, and does
 * the reverse on a download. The upload has two steps so that only backup_prepare needs the store:
 * it hands a configuration and a temporary file to backup_send, which deletes that file. _enc and
 * _dec share one byte layout and have to change together. A download touches the destination only
 * after the last part has come, the tag has matched and the data has unpacked to its end.
 */
#include "net/filial/cloud_copies.h"

#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "net/filial/branch_config.h"
#include "net/filial/key_agreement.h"
#include "net/filial/relay_client.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/digest.h"
#include "store/store_interface.h"

namespace fs = std::filesystem;

namespace varokan::filial {
namespace {

constexpr const char* MAGIC = "VRF1";
// The label of the tag key; every store uses the same four bytes.
constexpr const char* TAG_LABEL = "vrbk";

bool ok(const Record& r) { return member(r, "ok") == true; }

// The MAC key is a hash of the label and the network key, so it differs from the text that feeds
// the keystream. Nonce and ciphertext are both covered, so a change to either breaks the tag.
std::string tag_of(const std::string& key, const std::string& nonce_and_ct) {
    unsigned char k[SHA256_DIGEST_LENGTH];
    const std::string keytext = std::string(TAG_LABEL) + key;
    SHA256(reinterpret_cast<const unsigned char*>(keytext.data()), keytext.size(), k);
    unsigned char out[32];
    unsigned int len = 0;
    HMAC(EVP_sha256(), k, sizeof k, reinterpret_cast<const unsigned char*>(nonce_and_ct.data()),
         nonce_and_ct.size(), out, &len);
    return std::string(reinterpret_cast<char*>(out), len);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Nüsxə faylı oxunmadı: " + path);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Nüsxə faylı oxunmadı: " + path);
    return data;
}

// Writes `data` beside `path` and puts it in place whole, so no half file is ever left.
void write_whole(const std::string& path, const std::string& data) {
    // The part file lies in the folder of the target so that the rename stays within one file
    // system; the random ending keeps two writers apart.
    const std::string part = path + ".part-" + random_hex(4);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(part, ec);
            throw std::runtime_error("Fayl yazılmadı: " + path);
        }
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        throw std::runtime_error("Fayl yazılmadı: " + path);
    }
}

}  // namespace

std::string compress_copy(const std::string& data) {
    uLongf len = compressBound(data.size());
    std::string out(len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(data.data()),
                  data.size(), 6) != Z_OK)
        throw std::runtime_error("Nüsxə sıxılmadı");
    out.resize(len);
    return out;
}

std::string decompress_copy(const std::string& data, size_t max_out) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw std::runtime_error("Nüsxə açılmadı");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char buf[1 << 16];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, sizeof buf - zs.avail_out);
        // Tested after each append, so the output can pass the bound by at most one buffer of
        // 65536 bytes before the loop ends.
        if (out.size() > max_out) rc = Z_MEM_ERROR;
        // No input left and room still in the buffer means the stream was cut short. With a full
        // buffer more output may still be waiting, so the loop goes round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) rc = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("Nüsxə açılmadı (zlib)");
    return out;
}

std::string _enc(const std::string& key, const std::string& data) {
    // A fresh nonce for each copy: two copies under one keystream would give away their XOR. The
    // result is 52 bytes longer than the data: 4 for the mark, 16 for the nonce and 32 for the
    // tag.
    const std::string nonce = random_bytes(16);
    const std::string ct = _xor(data, _ks(key, nonce, data.size()));
    return std::string(MAGIC) + nonce + tag_of(key, nonce + ct) + ct;
}

std::string _dec(const std::string& key, const std::string& blob) {
    if (blob.size() < 4 || blob.compare(0, 4, MAGIC) != 0) throw std::runtime_error("Fayl tanınmadı");
    const std::string nonce = blob.substr(4, 16);
    // substr throws its own error when the start lies past the end, so short blobs get empty
    // pieces here and the size test below turns them away with the user's text.
    const std::string tag = blob.size() > 20 ? blob.substr(20, 32) : "";
    const std::string ct = blob.size() > 52 ? blob.substr(52) : "";
    const std::string want = tag_of(key, nonce + ct);
    if (blob.size() < 52 || !same_text(want, tag))
        throw std::runtime_error("Nüsxə zədələnib və ya açar səhvdir");
    return _xor(ct, _ks(key, nonce, ct.size()));
}

std::pair<Record, std::string> backup_prepare(StoreInterface& st) {
    const Record c = cfg(st);
    DataStore* ds = local_store(st);
    if (!linked(c) || !ds) throw std::runtime_error("Bulud nüsxəsi yalnız bazanın olduğu kompüterdən göndərilir");
    const std::string tmp = (fs::temp_directory_path() / ("vrf_" + random_hex(4) + ".db")).string();
    try {
        db_copy(ds->conn(), tmp);
    } catch (...) {
        std::error_code ec;
        fs::remove(tmp, ec);
        fs::remove(tmp + "-journal", ec);
        throw;
    }
    return {c, tmp};
}

std::pair<std::string, size_t> backup_send(const Record& c, const std::string& tmp, const Progress& progress) {
    std::string data;
    try {
        data = read_file(tmp);
    } catch (...) {
        std::error_code ec;
        fs::remove(tmp, ec);
        throw;
    }
    std::error_code ec;
    // Removed before any exchange, so that the unencrypted copy does not stay on disk when the
    // relay fails.
    fs::remove(tmp, ec);
    const std::string image = _enc(field(c, "key"), compress_copy(data));
    const std::string name = format_local(now(), "%Y%m%d_%H%M%S");
    // Rounds up: 614400 bytes make one part, 614401 make two.
    const long long total = std::max<long long>(1, static_cast<long long>((image.size() + BACKUP_PART - 1) / BACKUP_PART));
    for (long long i = 0; i < total; ++i) {
        const std::string part = image.substr(static_cast<size_t>(i) * BACKUP_PART, BACKUP_PART);
        const Record r = request(_auth(c, Record{{"op", "br_bk_put"}, {"name", name}, {"part", i},
                                                 {"total", total}, {"data", base64_encode(part)}}),
                                 RELAY_PART_TIMEOUT_S);
        if (!ok(r)) throw std::runtime_error(err_text(r));
        if (progress) progress(i + 1, total);
    }
    return {name, image.size()};
}

std::pair<std::string, size_t> backup_upload(StoreInterface& st, const Progress& progress) {
    const auto [c, tmp] = backup_prepare(st);
    const auto sent = backup_send(c, tmp, progress);
    // Reached only when each part was accepted, as backup_send throws otherwise; a failed copy
    // leaves the answer of backup_due as it was.
    st.set_meta(LAST_BACKUP_KEY, iso_seconds(now()));
    return sent;
}

Record backup_list(const Record& c) { return request(_auth(c, Record{{"op", "br_bk_list"}})); }

std::string backup_download(const Record& c, const std::string& of_bid, const std::string& name,
                            const std::string& dest_path, const Progress& progress) {
    std::string image;
    // Starts at 1 to get the first request out; from then on the relay's answer sets it.
    long long total = 1;
    for (long long part = 0; part < total; ++part) {
        const Record r = request(
            _auth(c, Record{{"op", "br_bk_get"}, {"of", of_bid}, {"name", name}, {"part", part}}),
            RELAY_PART_TIMEOUT_S);
        if (!ok(r)) throw std::runtime_error(err_text(r));
        total = static_cast<long long>(number_of(member(r, "total"), 0));
        // A missing total reads as 0 and is refused. The last test catches a total that shrinks on
        // the way, such as a total of 3 in the answer to part 3, which counts from 0.
        if (total < 1 || total > BACKUP_MAX_PARTS || part >= total)
            throw std::runtime_error("Nüsxə zədələnib və ya açar səhvdir");
        const std::optional<std::string> bytes = base64_decode(field(r, "data"));
        if (!bytes) throw std::runtime_error("Nüsxə zədələnib və ya açar səhvdir");
        image += *bytes;
        if (progress) progress(part + 1, total);
    }
    write_whole(dest_path, decompress_copy(_dec(field(c, "key"), image)));
    return dest_path;
}

bool backup_due(StoreInterface& st) {
    const Record c = cfg(st);
    if (!linked(c) || member(c, "backup") != true || !is_local(st)) return false;
    const std::string last = text_of(st.get_meta(LAST_BACKUP_KEY, "")).substr(0, 10);
    const Day today = local_today();
    if (last == iso_text(today)) return false;
    const int hour = std::stoi(format_local(now(), "%H"));
    // Dates as text sort by time. With today 10 May, a last copy of 9 May waits until 22:00, while
    // one of 8 May makes a new copy due at any hour.
    return hour >= 22 || last < iso_text(add_days(today, -1));
}

}  // namespace varokan::filial
