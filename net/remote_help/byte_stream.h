// The byte streams a remote-help channel runs over: an abstract stream and a plain socket
// with read and write time limits (the TLS stream derives from the same interface).
//
// Threads: one reader and any number of writers (the channel serialises the writes);
// shutdown and close may come from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace varokan::remote_help {

// A failure of a remote-help connection, with a short Azerbaijani text.
class ConnectionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ByteStream {
  public:
    virtual ~ByteStream() = default;
    // Reads at most `size` bytes, waiting for at least one; 0 at the end of the stream.
    // Throws ConnectionError when the read time limit passes or the socket fails.
    virtual size_t read_some(uint8_t* into, size_t size) = 0;
    // Writes all `size` bytes or throws ConnectionError.
    virtual void write_all(const uint8_t* data, size_t size) = 0;
    // Ends both directions, so that a thread blocked in a read returns. Never throws.
    virtual void shutdown() noexcept = 0;
    // Ends the stream for good (the resources go with the object). Never throws; may be
    // called more than once.
    virtual void close() noexcept = 0;
};

// A connected stream socket that this object owns. A read that waits longer than
// `read_limit_ms` (0: no limit) or a write that cannot go on for `write_limit_ms` fails, so
// a peer that vanished without closing never holds a thread for ever.
class SocketStream : public ByteStream {
  public:
    SocketStream(int fd, int read_limit_ms, int write_limit_ms);
    ~SocketStream() override;
    SocketStream(const SocketStream&) = delete;
    SocketStream& operator=(const SocketStream&) = delete;

    size_t read_some(uint8_t* into, size_t size) override;
    void write_all(const uint8_t* data, size_t size) override;
    void shutdown() noexcept override;
    void close() noexcept override;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Sets the receive and send time limits of socket `fd` (0: none).
void set_socket_limits(int fd, int read_limit_ms, int write_limit_ms);

}  // namespace varokan::remote_help
