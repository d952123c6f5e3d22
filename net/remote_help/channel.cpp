#include "channel.h"

#include <algorithm>
#include <cstring>

namespace varokan::remote_help {

namespace {

constexpr size_t kReadBuffer = 65536;

void append_desk_json(std::string& out, const nlohmann::ordered_json& v) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out += ", ";
            first = false;
            out += nlohmann::ordered_json(it.key()).dump(-1, ' ', true);
            out += ": ";
            append_desk_json(out, it.value());
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i)
                out += ", ";
            append_desk_json(out, v[i]);
        }
        out += ']';
    } else {
        // Invalid UTF-8 in a text is replaced rather than thrown at the sender.
        out += v.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
    }
}

}  // namespace

std::string desk_json_text(const nlohmann::ordered_json& value) {
    std::string out;
    append_desk_json(out, value);
    return out;
}

Bytes desk_be32(uint32_t v) {
    Bytes b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    return b;
}

Bytes desk_be16(uint16_t v) {
    return Bytes{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

uint32_t desk_read_be32(const Bytes& d, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint8_t>(d.at(at + i));
    return v;
}

uint16_t desk_read_be16(const Bytes& d, size_t at) {
    return static_cast<uint16_t>((static_cast<uint8_t>(d.at(at)) << 8) |
                                 static_cast<uint8_t>(d.at(at + 1)));
}

Chan::Chan(std::unique_ptr<ByteStream> stream) : stream_(std::move(stream)), buf_(kReadBuffer) {}

Chan::~Chan() { close(); }

void Chan::write(const Bytes& bytes) {
    std::lock_guard<std::mutex> lock(wlock_);
    stream_->write_all(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void Chan::send_json(const nlohmann::ordered_json& obj) { write(desk_json_text(obj) + "\n"); }

void Chan::send_raw(const Bytes& bytes) { write(bytes); }

void Chan::send(char kind, const Bytes& data) {
    Bytes frame;
    frame.reserve(5 + data.size());
    frame += kind;
    frame += desk_be32(static_cast<uint32_t>(data.size()));
    frame += data;
    write(frame);
}

bool Chan::fill() {
    if (pos_ == end_)
        pos_ = end_ = 0;
    size_t n = stream_->read_some(buf_.data() + end_, buf_.size() - end_);
    end_ += n;
    return n > 0;
}

Bytes Chan::read_line() {
    Bytes line;
    while (line.size() < kMaxLine) {
        if (pos_ == end_ && !fill()) {
            if (line.empty())
                throw ConnectionError("bağlantı kəsildi");
            return line;
        }
        size_t want = std::min(end_ - pos_, kMaxLine - line.size());
        const uint8_t* start = buf_.data() + pos_;
        const void* nl = std::memchr(start, '\n', want);
        size_t take = nl ? static_cast<const uint8_t*>(nl) - start + 1 : want;
        line.append(reinterpret_cast<const char*>(start), take);
        pos_ += take;
        if (nl)
            return line;
    }
    return line;
}

nlohmann::json Chan::read_json() { return nlohmann::json::parse(read_line()); }

void Chan::read_exact(char* into, size_t size) {
    while (size > 0) {
        if (pos_ == end_ && !fill())
            throw ConnectionError("bağlantı kəsildi");
        size_t take = std::min(size, end_ - pos_);
        std::memcpy(into, buf_.data() + pos_, take);
        pos_ += take;
        into += take;
        size -= take;
    }
}

Frame Chan::recv() {
    char head[5];
    read_exact(head, 5);
    uint32_t length = desk_read_be32(Bytes(head + 1, 4), 0);
    if (length > kMaxFrameData)
        throw ConnectionError("səhv mesaj");
    Frame f;
    f.kind = head[0];
    f.data.resize(length);
    if (length)
        read_exact(f.data.data(), length);
    return f;
}

void Chan::close() noexcept {
    closed_ = true;
    stream_->close();
}

}  // namespace varokan::remote_help
