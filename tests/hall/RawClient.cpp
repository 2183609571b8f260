/*
 * Speaks HTTP over a bare socket and cuts the reply stream into answers. The constructor leaves
 * either a connected descriptor or -1, which the later member calls check for. ReadAnswer gathers
 * bytes in pending_ until a head and its announced body are there, and keeps what follows for the
 * next call. ClosedWithin drops what it reads, so an answer still wanted must be read before it.
 */
#include "RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace orvanta::test {

RawClient::RawClient(int port, const std::string& from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // The local port stays 0, so the kernel picks a free one; only the source address is fixed.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, from.c_str(), &local.sin_addr) != 1 ||
        ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd_);
        // -1 marks the failure for Connected() and keeps the destructor from closing the
        // descriptor a second time.
        fd_ = -1;
    }
}

RawClient::~RawClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawClient::Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error, where SIGPIPE would by default end the whole test
        // process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return fd_ >= 0;
}

void RawClient::ShutdownWrite() {
    if (fd_ >= 0) ::shutdown(fd_, SHUT_WR);
}

namespace {

// The length of one whole answer at the start of text, or 0 while it is not all there.
std::size_t WholeAnswer(const std::string& text) {
    // For a head of "HTTP/1.1 200 OK" and "Content-Length: 2" with the body "ok", headEnd is 34
    // and the whole is 34 + 4 + 2 = 40 bytes. Without Content-Length the body counts as empty.
    const auto headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos) return 0;
    const std::string length = HeaderOf(text.substr(0, headEnd + 4), "Content-Length");
    const std::size_t body = length.empty() ? 0 : std::stoul(length);
    const std::size_t whole = headEnd + 4 + body;
    return text.size() >= whole ? whole : 0;
}

}  // namespace

std::optional<std::string> RawClient::ReadAnswer(std::chrono::milliseconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    while (fd_ >= 0) {
        // Checked before the clock and the socket, so an answer left over from the last read is
        // returned even when no time remains.
        if (const std::size_t whole = WholeAnswer(pending_)) {
            std::string answer = pending_.substr(0, whole);
            pending_.erase(0, whole);
            return answer;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // A negative timeout would make poll wait without end.
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    if (pending_.empty()) return std::nullopt;
    std::string answer;
    answer.swap(pending_);
    return answer;
}

bool RawClient::ClosedWithin(std::chrono::milliseconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    while (fd_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) < 0) return false;
        if (p.revents == 0) continue;
        char buffer[65536];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        // 0 is an orderly close, a negative value an error such as a reset; both count as closed.
        if (n <= 0) return true;
    }
    return true;
}

int StatusOf(const std::string& answer) {
    // "HTTP/1.1 431" is the shortest form accepted: 12 characters, the code at 9 to 11.
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    const std::string code = answer.substr(9, 3);
    if (!std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); })) return 0;
    return std::stoi(code);
}

std::string HeaderOf(const std::string& answer, const std::string& name) {
    const auto headEnd = answer.find("\r\n\r\n");
    std::size_t at = answer.find("\r\n");
    while (at != std::string::npos && at < headEnd) {
        const std::size_t start = at + 2;
        const std::size_t end = answer.find("\r\n", start);
        const std::string line = answer.substr(start, end - start);
        const auto colon = line.find(':');
        // The colon test comes first: it proves the line at least as long as name, so equal cannot
        // read past its end.
        if (colon == name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            const auto first = line.find_first_not_of(' ', colon + 1);
            return first == std::string::npos ? std::string() : line.substr(first);
        }
        at = end;
    }
    return {};
}

std::string BodyOf(const std::string& answer) {
    const auto headEnd = answer.find("\r\n\r\n");
    return headEnd == std::string::npos ? std::string() : answer.substr(headEnd + 4);
}

}  // namespace orvanta::test
