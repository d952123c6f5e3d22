// The channel over one relay connection: JSON lines for the relay's control messages and
// typed frames (a kind letter, a 32-bit big-endian length, the data) for a session.
//
// Threads: exactly one thread reads; any number write (each write is whole under one lock);
// close may come from any thread and releases a blocked reader.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "byte_stream.h"

namespace varokan::remote_help {

using Bytes = std::string;

// Longest frame data a receiver accepts (32 MiB).
inline constexpr uint32_t kMaxFrameData = 33554432;
// Longest line read_line returns at once.
inline constexpr size_t kMaxLine = 65536;

// `value` written as the relay's lines are: ASCII only (\u escapes, surrogate pairs beyond
// U+FFFF), ", " between items and ": " after keys, object keys in their insertion order.
std::string desk_json_text(const nlohmann::ordered_json& value);

struct Frame {
    char kind = 0;
    Bytes data;
};

class Chan {
  public:
    explicit Chan(std::unique_ptr<ByteStream> stream);
    ~Chan();
    Chan(const Chan&) = delete;
    Chan& operator=(const Chan&) = delete;

    void send_json(const nlohmann::ordered_json& obj);
    void send_raw(const Bytes& bytes);
    // Up to and including the next line feed, at most kMaxLine bytes. Throws
    // ConnectionError("bağlantı kəsildi") when the stream ended before any byte.
    Bytes read_line();
    // read_line parsed as JSON; a line that is not JSON throws the parser's error.
    nlohmann::json read_json();
    void send(char kind, const Bytes& data = {});
    // One frame; "bağlantı kəsildi" for an ended stream, "səhv mesaj" for a length over
    // kMaxFrameData (nothing more is read then).
    Frame recv();
    void close() noexcept;
    bool closed() const { return closed_; }

  private:
    // Fills the buffer with at least one more byte; false at the end of the stream.
    bool fill();
    // Exactly `size` bytes, or "bağlantı kəsildi".
    void read_exact(char* into, size_t size);
    void write(const Bytes& bytes);

    std::unique_ptr<ByteStream> stream_;
    std::vector<uint8_t> buf_;
    size_t pos_ = 0;
    size_t end_ = 0;
    std::mutex wlock_;
    std::atomic<bool> closed_{false};
};

// The 4 bytes of `value` big-endian, and back.
Bytes desk_be32(uint32_t value);
Bytes desk_be16(uint16_t value);
uint32_t desk_read_be32(const Bytes& data, size_t at);
uint16_t desk_read_be16(const Bytes& data, size_t at);

}  // namespace varokan::remote_help
