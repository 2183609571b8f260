#pragma once
// A plain TCP client for the tests that speak HTTP as no library would: bytes as written, from a
// source address of the loopback range (127.0.0.x), with the answer read as it comes.

#include <chrono>
#include <optional>
#include <string>

namespace orvanta::test {

class RawClient {
public:
    // Connects to 127.0.0.1:port from `from` (any 127.0.0.0/8 address); Connected() says whether it did.
    RawClient(int port, const std::string& from = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // False once the hall has closed the connection or the write failed.
    bool Send(const std::string& bytes);
    // Half-closes: the hall reads end of input after what was sent.
    void ShutdownWrite();
    // Reads until one whole answer (head and Content-Length body) has come, the hall closes, or
    // the time is up; what came, or nothing when nothing did.
    std::optional<std::string> ReadAnswer(std::chrono::milliseconds most = std::chrono::seconds(20));
    // True when the hall closes the connection within the time (reading and dropping what comes).
    bool ClosedWithin(std::chrono::milliseconds most);

private:
    int fd_ = -1;
    std::string pending_;
};

// "HTTP/1.1 431 ..." -> 431; 0 for anything else.
int StatusOf(const std::string& answer);
// A header's value in an answer's head (names without regard to case); empty when absent.
std::string HeaderOf(const std::string& answer, const std::string& name);
// What follows the head.
std::string BodyOf(const std::string& answer);

}  // namespace orvanta::test
