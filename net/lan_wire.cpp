/*
 * Turns request bytes into records, and records or exceptions into reply bytes. A body passes a
 * depth scan, the JSON parser and the tag decoder in that order, and a refusal by any of the three
 * yields nothing instead of an exception. On the way out a record is tagged, dumped and, when long
 * enough, gzipped. Caught exceptions become an error record, which has the form make_reply takes.
 */
#include "net/lan_wire.h"

#include <zlib.h>

#include <stdexcept>

#include "net/lan_link.h"
#include "net/main_thread_invoker.h"
#include "net/net_log.h"
#include "net/tagged_json.h"
#include "store/errors.h"

namespace varokan::net {

namespace {

// gzip framing for zlib's deflate and inflate.
constexpr int GZIP_WINDOW_BITS = 15 + 16;

std::string runtime_message(const char* kind, const std::string& text) {
    return std::string(kind) + ": " + text;
}

}  // namespace

// One pass that keeps a depth count and whether it is inside a string; brackets are not matched by
// kind, as the parser checks that later. With limit 2, "[[1]]" reaches depth 2 and passes, while
// "[[[" returns true at the third bracket.
bool nesting_exceeds(const std::string& text, size_t limit) {
    size_t depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // The byte after a backslash is skipped, so an escaped quote does not end the string
            // early and let brackets in the text count.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Reached only with depth above zero, so a stray closing bracket cannot wrap the
            // unsigned count.
            --depth;
        }
    }
    return false;
}

std::optional<Record> read_request_body(const std::string& body, size_t depth_limit) {
    if (nesting_exceeds(body, depth_limit)) return std::nullopt;
    // Exceptions are switched off by the last argument, so bad JSON comes back as a discarded
    // value.
    Record parsed = Record::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    try {
        return decode_tagged(parsed);
    } catch (const ValidationError&) {
        return std::nullopt;
    }
}

std::string gzip_compress(const std::string& data, int level) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2");
    // deflateBound gives the worst-case size, so a single Z_FINISH call can complete; the string
    // is then cut to the bytes written.
    std::string out(deflateBound(&zs, data.size()), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    // The stream is released before the result is tested, so a failure does not leak zlib's state.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: deflate");
    return out;
}

std::string gzip_decompress(const std::string& data) {
    z_stream zs{};
    if (inflateInit2(&zs, GZIP_WINDOW_BITS) != Z_OK) throw std::runtime_error("gzip: inflateInit2");
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    // Z_OK means more may follow. Empty or truncated input ends the loop with an error code, since
    // inflate can make no progress, and so raises below.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - zs.avail_out);
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: inflate");
    return out;
}

WireReply make_reply(int status, const Record& obj, bool accepts_gzip) {
    WireReply reply;
    reply.status = status;
    reply.body = encode_tagged(obj).dump();
    if (accepts_gzip && reply.body.size() > GZIP_THRESHOLD) {
        reply.body = gzip_compress(reply.body, GZIP_LEVEL);
        reply.gzipped = true;
    }
    return reply;
}

Record error_body(const std::string& kind, const std::string& msg) {
    return Record{{"error", kind}, {"msg", msg}};
}

// InvokerTimeout derives from std::runtime_error, so its handler must stand before the one for
// std::exception. It gives the text "TimeoutError: Server məşğuldur".
Record error_body_of(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ValidationError& e) {
        return error_body(ValidationError::kind(), e.what());
    } catch (const PermissionError& e) {
        return error_body(PermissionError::kind(), e.what());
    } catch (const CallError& e) {
        return error_body("RuntimeError", runtime_message(CallError::kind(), e.what()));
    } catch (const InvokerTimeout& e) {
        return error_body("RuntimeError", runtime_message(InvokerTimeout::kind(), e.what()));
    } catch (const DbError& e) {
        // SQLite's own text goes to the log only; the peer gets what().
        if (!e.sqlite_text().empty()) net_log("Bazanın xətası: " + e.sqlite_text());
        return error_body("RuntimeError", runtime_message("DbError", e.what()));
    } catch (const std::exception& e) {
        net_log(std::string("Serverdə xəta: ") + e.what());
    } catch (...) {
        net_log("Serverdə naməlum xəta");
    }
    // Reached only from the last two handlers; the others have returned.
    return error_body("RuntimeError", "RuntimeError: Serverdə gözlənilməz xəta baş verdi");
}

}  // namespace varokan::net
