/*
 * Wraps a connected socket as a blocking byte stream with time limits on reads and writes. Failed
 * transfers become ConnectionError, and calls interrupted by a signal are repeated. The stream
 * owns its descriptor until destruction.
 */
#include "byte_stream.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace varokan::remote_help {

namespace {

timeval stream_limit_timeval(int ms) {
    timeval tv{};
    // 1500 ms becomes 1 s and 500000 µs, as the microsecond part must stay below a million. Zero
    // means no limit to the socket.
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    return tv;
}

[[noreturn]] void throw_socket_error(int err) {
    // An expired socket limit shows up as one of these codes.
    if (err == EAGAIN || err == EWOULDBLOCK)
        throw ConnectionError("bağlantının vaxtı bitdi");
    throw ConnectionError(std::string("şəbəkə xətası: ") + std::strerror(err));
}

}  // namespace

void set_socket_limits(int fd, int read_limit_ms, int write_limit_ms) {
    timeval r = stream_limit_timeval(read_limit_ms);
    timeval w = stream_limit_timeval(write_limit_ms);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &w, sizeof w);
}

SocketStream::SocketStream(int fd, int read_limit_ms, int write_limit_ms) : fd_(fd) {
    set_socket_limits(fd, read_limit_ms, write_limit_ms);
}

SocketStream::~SocketStream() {
    if (fd_ >= 0)
        ::close(fd_);
}

size_t SocketStream::read_some(uint8_t* into, size_t size) {
    for (;;) {
        ssize_t n = ::recv(fd_, into, size, 0);
        // Zero means the peer has ended its sending, or that size was zero; it is returned, not
        // raised.
        if (n >= 0)
            return static_cast<size_t>(n);
        if (errno != EINTR)
            throw_socket_error(errno);
    }
}

void SocketStream::write_all(const uint8_t* data, size_t size) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which by default
        // ends the process. The write limit applies to each send, not to the whole buffer.
        ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw_socket_error(errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void SocketStream::shutdown() noexcept {
    // Shutting down both directions wakes a thread blocked in recv.
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

// The descriptor itself is released by the destructor only: another thread may still be
// inside read_some, and a number closed under it could be reused by an unrelated file.
void SocketStream::close() noexcept { shutdown(); }

}  // namespace varokan::remote_help
