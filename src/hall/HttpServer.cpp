/*
 * Accepts HTTP connections with Boost.Asio and Beast and takes each through a chain of
 * asynchronous steps. A Session reads a head, offers it to the Head handler, reads the body, gets
 * its answer from ServeNow on its loop or from Serve on the blocking pool, and then reads the next
 * head or lingers and closes. Pending steps hold a shared_ptr to their Session, which keeps it
 * alive between them. Listen must come before Start, which begins accepting only on the acceptors
 * present by then. Impl's mutex guards the session set and the per-address counts, which several
 * threads reach.
 */
#include "hall/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hall/HallLog.h"
#include "hall/HallOptions.h"

namespace orvanta::hall {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

class Session;

// How long one read in Linger waits for more client bytes before the connection is closed.
constexpr auto LingerTime = std::chrono::seconds(2);

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The error goes into the JSON string as it is, so callers pass text without quotes, backslashes
// or control bytes.
HttpResponse Refusal(int status, const std::string& error) {
    HttpResponse r;
    r.Status = status;
    r.Set("Content-Type", "application/json");
    // The reason is ours, never the client's text: no escaping needed beyond what we write.
    r.Body = "{\"error\":\"" + error + "\"}";
    return r;
}

// The cast keeps bytes from 0x80 up, as in UTF-8 text, from being negative where char is signed
// and so passing for control bytes.
bool HoldsControlByte(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

// "/a%20b?x=1" into its decoded path and raw query; nothing for a path that cannot be served.
std::optional<std::pair<std::string, std::string>> SplitTarget(std::string_view target) {
    const auto question = target.find('?');
    const std::string_view rawPath = target.substr(0, question);
    std::string query(question == std::string_view::npos ? std::string_view() : target.substr(question + 1));
    // In a path '+' is an ordinary character, hence false.
    auto path = PercentDecode(rawPath, false);
    // The path is tested after decoding, so a control byte written as %0A is caught too.
    if (!path || path->empty() || (*path)[0] != '/' || HoldsControlByte(*path) || HoldsControlByte(query))
        return std::nullopt;
    return std::make_pair(std::move(*path), std::move(query));
}

}  // namespace

// The state shared by the server, its accept steps and its sessions. Sessions keep a plain
// reference to it, so it must outlive them. Member order matters, because destruction runs from
// the bottom up: acceptors and pool go before the loops they use, and the loops, whose queues may
// hold the last owner of a session, go before the mutex and the containers that a dying session
// touches.
struct HttpServer::Impl {
    Impl(HttpLimits l, HttpHandlers h, int threadCount, int blockingThreads, Metrics* m)
        : limits(l),
          handlers(std::move(h)),
          threads(threadCount),
          metrics(m),
          blocking(static_cast<std::size_t>(blockingThreads)) {
        // The 1 tells Asio that a single thread runs the context, which holds as Start gives each
        // loop one runner.
        for (int i = 0; i < threadCount; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    }

    // Connections are spread over the loops in turn; each loop is one thread's, so nothing
    // in a connection needs a lock, and no two threads wait on one loop's queue.
    asio::io_context& NextLoop() { return *loops[next++ % loops.size()]; }

    // Counts a new connection from peer; false when the address already holds its cap.
    bool Admit(const std::string& peer) {
        // Uncapped peers are not counted at all. Release repeats this test, so Uncapped must give
        // the same answer for an address while its connection lasts, or the count drifts.
        if (limits.MaxConnectionsPerAddress <= 0 || (handlers.Uncapped && handlers.Uncapped(peer))) return true;
        std::lock_guard lock(mutex);
        int& open = perAddress[peer];
        if (open >= limits.MaxConnectionsPerAddress) {
            if (open == 0) perAddress.erase(peer);
            return false;
        }
        ++open;
        return true;
    }
    void Release(const std::string& peer) {
        if (limits.MaxConnectionsPerAddress <= 0 || (handlers.Uncapped && handlers.Uncapped(peer))) return;
        std::lock_guard lock(mutex);
        const auto it = perAddress.find(peer);
        // The entry goes with the last counted connection, which keeps the map from growing with
        // each address ever seen.
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    }
    void Accept(tcp::acceptor& acceptor);
    void Refuse(tcp::socket& socket);

    HttpLimits limits;
    HttpHandlers handlers;
    int threads;
    Metrics* metrics;
    // Declared before the loop: sessions that the loop's queues still hold release into these.
    std::mutex mutex;
    std::unordered_map<std::string, int> perAddress;
    // Plain pointers: a session adds itself when constructed and removes itself when destroyed.
    // Stop turns them into shared_ptrs before using them.
    std::unordered_set<Session*> sessions;
    std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::atomic<std::size_t> next{0};
    asio::thread_pool blocking;  // destroyed first: the work it still holds ends before the loop does
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
    std::vector<std::thread> runners;
};

namespace {

// One connection, carrying one request at a time. Its steps run on the single thread of its loop,
// so its members need no lock. Serve is the exception: it reads request_ on a pool thread, at a
// time when the session has no read or write of its own under way.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpServer::Impl& server, tcp::socket socket, std::string peer)
        : server_(server), stream_(std::move(socket)), peer_(std::move(peer)) {
        if (server_.metrics) server_.metrics->CountConnection(+1);
        std::lock_guard lock(server_.mutex);
        server_.sessions.insert(this);
    }
    // Finish comes first to report a request cut off before its answer was written. Release locks
    // the same mutex, which is not recursive, so it must run before the lock below is taken. The
    // erase is last, as Stop takes an empty set to mean that the sessions are done.
    ~Session() {
        Finish();
        server_.Release(peer_);
        if (server_.metrics) server_.metrics->CountConnection(-1);
        std::lock_guard lock(server_.mutex);
        server_.sessions.erase(this);
    }

    void Start() {
        // The accepting thread may belong to another loop, so the first read is moved to the
        // session's own. This cannot be done in the constructor, because shared_from_this needs a
        // shared_ptr that already owns the session.
        asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->ReadHead(true); });
    }

    // From any thread: ends the connection on its own strand.
    void Close() {
        // A pending read or write then completes with an error and lets go of its hold on the
        // session.
        asio::post(stream_.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
            self->stream_.close();
        });
    }

private:
    void ReadHead(bool first) {
        // A parser serves one message, so each request gets a new one. buffer_ is kept, since it
        // may already hold the start of the next request.
        head_.emplace();
        head_->header_limit(static_cast<std::uint32_t>(server_.limits.MaxHeadBytes));
        // Set on the head's parser, a declared length over it is refused before the body is read.
        head_->body_limit(server_.limits.MaxBodyBytes);
        // One deadline covers the whole head, so for a later request IdleTime spans both the wait
        // for it and its arrival.
        stream_.expires_after(first ? server_.limits.HeadTime : server_.limits.IdleTime);
        http::async_read_header(stream_, buffer_, *head_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHead(ec); });
    }

    void OnHead(beast::error_code ec) {
        if (ec == http::error::header_limit) return RefuseHead(431, "the request's head is larger than 16 KB");
        if (ec == http::error::body_limit) return RefuseHead(413, "the body is larger than 2 MB");
        if (ec == http::error::bad_content_length) return RefuseHead(400, "the Content-Length is not a length");
        // The client left or stayed silent, or the connection was closed here. There is no request
        // to answer, and nothing to report since Describe has not run.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::eof ||
            ec == asio::error::operation_aborted || ec == asio::error::connection_reset ||
            ec == asio::error::bad_descriptor)
            return stream_.close();
        if (ec) return RefuseHead(400, "the request cannot be read");

        const auto& head = head_->get();
        // RefuseHead calls Describe itself, so it is used only above that call. Refusals further
        // down go straight to Answer, or the request would be counted twice.
        if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > server_.limits.MaxHeaders)
            return RefuseHead(431, "the request has more than 100 headers");
        Describe();
        const auto target = SplitTarget(std::string_view(head.target().data(), head.target().size()));
        if (!target) return Answer(Refusal(400, "the path cannot be served"), false);
        request_.Path = target->first;
        request_.Query = target->second;
        keepAlive_ = head.keep_alive();

        try {
            // Head decides before the body is read. An early answer can keep the connection only
            // when is_done says there is no body to come: unread body bytes would be taken for the
            // next request's head.
            if (server_.handlers.Head)
                if (auto early = server_.handlers.Head(request_)) return Answer(std::move(*early), head_->is_done());
        } catch (const std::exception& e) {
            Log(std::string("error: ") + e.what());
            return Answer(Refusal(500, "internal error"), false);
        }
        if (head_->is_done()) return Dispatch();
        const auto expect = head[http::field::expect];
        // Such a client holds its body back until it gets this interim response. It is sent only
        // after Head had its chance to answer, so a refused body need not be sent.
        if (beast::iequals(expect, "100-continue")) {
            static constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
            stream_.expires_after(server_.limits.HeadTime);
            return asio::async_write(stream_, asio::buffer(Continue.data(), Continue.size()),
                                     [self = shared_from_this()](beast::error_code e, std::size_t) {
                                         if (e) return self->stream_.close();
                                         self->ReadBody();
                                     });
        }
        ReadBody();
    }

    // The request as far as its head was read, for the handlers, the log and the metrics.
    void Describe() {
        const auto& head = head_->get();
        // Starts from an empty request, so nothing of the connection's previous one is left.
        request_ = HttpRequest{};
        request_.Method = std::string(head.method_string());
        // The undecoded path stands in until OnHead puts the decoded one there, so a request
        // refused before that still has a path to report.
        request_.Path = std::string(head.target().substr(0, head.target().find('?')));
        for (const auto& field : head) request_.Headers.emplace_back(field.name_string(), field.value());
        request_.Peer = peer_;
        request_.Client =
            server_.handlers.ClientOf ? server_.handlers.ClientOf(peer_, request_.Header("X-Forwarded-For")) : peer_;
        began_ = Clock::now();
        if (server_.metrics) server_.metrics->RequestBegan();
        // Arms Finish, which reports nothing without it.
        counted_ = true;
    }

    // Every X-Forwarded-For header in order, as one list: a proxy may add a header of its own.
    std::optional<std::string> ForwardedFor() const {
        std::optional<std::string> chain;
        for (const auto& [name, value] : request_.Headers)
            if (SameFieldName(name, "X-Forwarded-For")) chain = chain ? *chain + "," + value : value;
        return chain;
    }

    // A head that cannot be taken: answered, and the connection closed, its body unread.
    void RefuseHead(int status, const std::string& error) {
        // Must come before Answer, which reads request_.Method and whose Finish reports only a
        // counted request.
        Describe();
        keepAlive_ = false;
        Answer(Refusal(status, error), false);
    }

    void ReadBody() {
        // The parser for the body takes over the head already parsed, so head_ must not be read
        // from here on.
        body_.emplace(std::move(*head_));
        body_->body_limit(server_.limits.MaxBodyBytes);
        bodyStart_ = Clock::now();
        ReadBodySome();
    }

    // Each byte must come by 10 s plus what the least rate allows for the bytes before it.
    void ReadBodySome() {
        const std::size_t received = body_->get().body().size();
        // At a least rate of 1000 bytes per second, 50,000 bytes received put the deadline 50 s
        // past bodyStart_ + HeadTime. The rate must be above zero, as it is a divisor here and in
        // Answer.
        const auto deadline = bodyStart_ + server_.limits.HeadTime +
                              std::chrono::milliseconds(received * 1000 / server_.limits.MinBytesPerSecond);
        if (deadline <= Clock::now()) return GiveUp();
        stream_.expires_at(deadline);
        http::async_read_some(stream_, buffer_, *body_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // A body sent in chunks declares no length up front, so its size can be refused only
            // here, while it is read.
            if (ec == http::error::body_limit) return self->Answer(Refusal(413, "the body is larger than 2 MB"), false);
            if (ec) return self->GiveUp();
            if (!self->body_->is_done()) return self->ReadBodySome();
            self->request_.Body = std::move(self->body_->get().body());
            self->body_.reset();
            self->Dispatch();
        });
    }

    // A body that stopped coming: counted as the timeout it is, and the connection dropped.
    void GiveUp() {
        // Not sent to the client: the stream is closed next, and the response is set so that Done
        // sees status 408.
        response_ = Refusal(408, "the body did not arrive in time");
        stream_.close();
        Finish();
    }

    void Dispatch() {
        try {
            // Runs on the loop's thread and holds up every other connection of that loop until it
            // returns, so it suits only quick answers. An empty result passes the request on to
            // the pool.
            if (server_.handlers.ServeNow)
                if (auto now = server_.handlers.ServeNow(request_)) return Answer(std::move(*now), true);
        } catch (const std::exception& e) {
            Log(std::string("error: ") + e.what());
            return Answer(Refusal(500, "internal error"), true);
        }
        asio::post(server_.blocking, [self = shared_from_this()] {
            HttpResponse answer = self->Serve();
            // The answer is posted back to the session's loop, because stream_ must not be used
            // from the pool's thread.
            asio::post(self->stream_.get_executor(),
                       [self, answer = std::move(answer)]() mutable { self->Answer(std::move(answer), true); });
        });
    }

    // Turns whatever the handler throws into a 500, so that nothing escapes into the pool's thread
    // and the client still gets an answer.
    HttpResponse Serve() {
        try {
            return server_.handlers.Serve(request_);
        } catch (const std::exception& e) {
            Log(std::string("error: ") + e.what());
        } catch (...) {
        }
        return Refusal(500, "internal error");
    }

    // Sends the answer; bodyRead: the request was read whole, so the connection may be kept.
    void Answer(HttpResponse answer, bool bodyRead) {
        // The message built below only points at the body's bytes. response_ owns them, or shares
        // them through File, and must stay unchanged until the write has ended.
        response_ = std::move(answer);
        if (!bodyRead || server_.stopping) keepAlive_ = false;
        auto& out = out_.emplace();
        out.version(11);
        out.result(static_cast<unsigned>(response_.Status));
        for (const auto& [name, value] : response_.Headers) out.set(name, value);
        out.keep_alive(keepAlive_);
        const std::size_t size = response_.Size();
        if (response_.Status != 304 && response_.Status != 204) out.content_length(size);
        // HEAD gets the Content-Length of the full answer, set above, but none of its bytes.
        if (request_.Method != "HEAD" && response_.Status != 304) {
            const char* data = response_.File ? response_.File->data() + response_.Offset : response_.Body.data();
            out.body() = http::span_body<const char>::value_type(data, size);
        }
        // A single deadline for the whole write that grows with the answer: at 1000 bytes per
        // second, 60,000 bytes get HeadTime plus 60 s.
        stream_.expires_after(server_.limits.HeadTime +
                              std::chrono::milliseconds(size * 1000 / server_.limits.MinBytesPerSecond));
        http::async_write(stream_, out, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // The order matters: out_ points into response_, which Finish clears, and Finish must
            // report request_ before ReadHead leads to the next one.
            self->out_.reset();
            self->Finish();
            if (ec) return self->stream_.close();
            if (self->keepAlive_) return self->ReadHead(false);
            self->Linger();
        });
    }

    // Closes after the answer without losing it: the client's unread bytes would make the close
    // a reset, which can destroy the answer in flight. Its input is read and dropped a while.
    void Linger() {
        // Only the sending side is shut, so the client sees the end of the answer while its own
        // bytes can still be read. On later rounds the call has nothing left to do, and its error
        // is ignored.
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(LingerTime);
        stream_.async_read_some(asio::buffer(drain_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->stream_.close();
            self->Linger();
        });
    }

    // Once per request: the log and the metrics.
    void Finish() {
        // Reached from the end of a write, from GiveUp and from the destructor. The flag lets the
        // first call report and turns the others into no-ops.
        if (!counted_) return;
        counted_ = false;
        if (server_.handlers.Done) server_.handlers.Done(request_, response_, SecondsSince(began_));
        request_.Body.clear();
        // Lets go of the body, or of the share in a cached File, while the connection waits idle
        // for its next request.
        response_ = HttpResponse{};
    }

    HttpServer::Impl& server_;
    beast::tcp_stream stream_;
    std::string peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> head_;
    std::optional<http::request_parser<http::string_body>> body_;
    std::optional<http::response<http::span_body<const char>>> out_;
    HttpRequest request_;
    HttpResponse response_;
    bool keepAlive_ = false, counted_ = false;
    Clock::time_point began_, bodyStart_;
    std::array<char, 4096> drain_{};
};

}  // namespace

void HttpServer::Impl::Refuse(tcp::socket& socket) {
    // Built once, at the first refusal. The length is taken from the body, so the text can be
    // changed without counting.
    static const std::string Busy = [] {
        const std::string body = "{\"error\":\"too many connections from this address\"}";
        return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 5\r\n"
               "Connection: close\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    }();
    // A few bytes into an empty send buffer never block.
    beast::error_code ec;
    // This runs on the accepting loop's thread, where a blocking write would hold up new
    // connections.
    socket.non_blocking(true, ec);
    socket.write_some(asio::buffer(Busy), ec);
    socket.shutdown(tcp::socket::shutdown_send, ec);
    socket.close(ec);
}

void HttpServer::Impl::Accept(tcp::acceptor& acceptor) {
    // The new socket belongs to the loop NextLoop picks, while this handler runs on the acceptor's
    // own, loops[0]. The reference to the acceptor stays valid because the vector holds it through
    // a unique_ptr.
    acceptor.async_accept(NextLoop(), [this, &acceptor](beast::error_code ec, tcp::socket socket) {
        if (stopping) return;
        if (ec) {
            // Out of descriptors, say: wait a moment rather than spin on the same error.
            auto timer = std::make_shared<asio::steady_timer>(*loops[0], std::chrono::milliseconds(50));
            // The handler holds the timer itself; without that it would be destroyed on return and
            // the wait cancelled.
            timer->async_wait([this, &acceptor, timer](beast::error_code) {
                if (!stopping) Accept(acceptor);
            });
            return;
        }
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        const auto remote = socket.remote_endpoint(ignored);
        // An IPv4 client reaching an IPv6 socket appears as a mapped address. It is turned back
        // into plain IPv4 form, so the cap and the handlers see one spelling per client.
        std::string peer = remote.address().is_v6() && remote.address().to_v6().is_v4_mapped()
                               ? asio::ip::make_address_v4(asio::ip::v4_mapped, remote.address().to_v6()).to_string()
                               : remote.address().to_string();
        // When the address cannot be read, Admit is not called, so no count is left behind without
        // a Session to release it.
        if (ignored || !Admit(peer))
            Refuse(socket);
        else
            std::make_shared<Session>(*this, std::move(socket), std::move(peer))->Start();
        Accept(acceptor);
    });
}

// At least one loop and one pool thread are made whatever is asked for, since loops[0] and the
// modulo in NextLoop need a loop.
HttpServer::HttpServer(HttpLimits limits, HttpHandlers handlers, int threads, int blockingThreads, Metrics* metrics)
    : impl_(std::make_unique<Impl>(limits, std::move(handlers), std::max(1, threads), std::max(1, blockingThreads),
                                   metrics)) {}

HttpServer::~HttpServer() {
    // An exception leaving a destructor would end the process, so it is logged instead.
    try {
        Stop();
    } catch (const std::exception& e) {
        Log(std::string("error: stopping the HTTP server: ") + e.what());
    }
}

bool HttpServer::Listen(const std::string& address, std::string& error) {
    // Filled in first and cleared only on success, so each early return leaves a message.
    error = "cannot listen on " + address;
    const auto split = SplitAddress(address);
    if (!split) return false;
    std::string host = split->first;
    // An IPv6 host is written in brackets before its port, but make_address wants it without them.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    beast::error_code ec;
    // Takes numeric addresses only; a host name is not looked up and fails here.
    const auto ip = asio::ip::make_address(host, ec);
    if (ec) return false;
    auto acceptor = std::make_unique<tcp::acceptor>(*impl_->loops[0]);
    const tcp::endpoint endpoint(ip, static_cast<unsigned short>(split->second));
    acceptor->open(endpoint.protocol(), ec);
    // Each step runs only if those before it succeeded, so ec keeps the first failure for the
    // message. The address must be made reusable before bind to have an effect on it.
    if (!ec) acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error += ": " + ec.message();
        return false;
    }
    impl_->acceptors.push_back(std::move(acceptor));
    error.clear();
    return true;
}

void HttpServer::Start() {
    // The first accepts are set up before any runner exists, so nothing else is using the
    // acceptors yet.
    for (auto& acceptor : impl_->acceptors) impl_->Accept(*acceptor);
    for (auto& loop : impl_->loops)
        impl_->runners.emplace_back([&io = *loop] {
            // Runs until Stop, even while no connection is open.
            auto busy = asio::make_work_guard(io);
            io.run();
        });
}

void HttpServer::Stop() {
    // Only the first call gets through, so the destructor may follow an explicit Stop. As the
    // loops' and the pool's threads are joined below, Stop must be called from none of them.
    if (!impl_ || impl_->stopping.exchange(true)) return;
    // The acceptors are in use on this loop's thread, so they are closed there too.
    asio::post(*impl_->loops[0], [this] {
        for (auto& acceptor : impl_->acceptors) {
            beast::error_code ignored;
            acceptor->close(ignored);
        }
    });
    // Taken under the lock, closed and let go outside it: the last owner of a session ends it,
    // and its end takes the lock.
    std::vector<std::shared_ptr<Session>> open;
    {
        std::lock_guard lock(impl_->mutex);
        // lock() yields nothing for a session still being constructed or already being destroyed,
        // and such a one is passed over.
        for (Session* session : impl_->sessions)
            if (auto owned = session->weak_from_this().lock()) open.push_back(std::move(owned));
    }
    for (auto& session : open) session->Close();
    open.clear();
    // Answers being written end with their connections; what waits on the database is let go.
    const auto until = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < until) {
        {
            std::lock_guard lock(impl_->mutex);
            if (impl_->sessions.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Handlers still queued no longer run; they are destroyed with the loops, and with them the
    // sessions they hold.
    for (auto& loop : impl_->loops) loop->stop();
    for (auto& runner : impl_->runners)
        if (runner.joinable()) runner.join();
    // Drops pool work that has not begun, while join waits for a handler already running. An
    // answer it still posts goes to a stopped loop and is not sent.
    impl_->blocking.stop();
    impl_->blocking.join();
}

}  // namespace orvanta::hall
