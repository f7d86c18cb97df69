// A small HTTP server on 127.0.0.1 that misbehaves on purpose, for the download tests: it can
// leave out the length, lie about it, stall, trickle, cut the body short or answer 404. With an
// ETag it serves ranges as a static server does ("Range: bytes=N-", guarded by "If-Range"). Each
// connection gets one answer and is closed. Also: a port that refuses connections.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace florimo_test {

// A TCP socket bound to a free port of 127.0.0.1; `port` receives the port.
inline int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// A free port of 127.0.0.1 for a server started elsewhere.
inline int freeLoopbackPort() {
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

struct HttpReply {
    int status = 200;
    std::string body;
    bool sendLength = true;                      // a Content-Length header
    long long announcedLength = -1;              // the length the header states (-1: the body's own)
    bool lengthOnHeadOnly = false;               // the size probe gets a length, the transfer none
    bool stallBeforeHeaders = false;             // accepts, reads the request, then says nothing
    std::size_t stallAfter = std::string::npos;  // sends this much of the body, then goes quiet
    std::size_t closeAfter = std::string::npos;  // sends this much of the body, then hangs up
    std::size_t trickleBytes = 0;                // the body in pieces of this size ...
    int trickleMillis = 0;                       // ... with this pause between them
    std::string etag;                            // sent, and ranges served, when not empty
};

// A request header's value ("" when absent); `name` in lower case with its colon.
inline std::string headerValue(const std::string& request, const std::string& name) {
    std::string lower(request);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const std::size_t at = lower.find("\r\n" + name);
    if (at == std::string::npos) return "";
    std::size_t begin = at + 2 + name.size();
    while (begin < request.size() && request[begin] == ' ') ++begin;
    return request.substr(begin, request.find("\r\n", begin) - begin);
}

class HttpTestServer {
  public:
    HttpTestServer() {
        listen_ = bindLoopback(port_);
        ::listen(listen_, 16);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~HttpTestServer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        ::shutdown(listen_, SHUT_RDWR);
        acceptor_.join();
        {
            // Connections kept alive end at once rather than wait for their next request.
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread& t : connections_) t.join();
        ::close(listen_);
    }

    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void route(const std::string& path, HttpReply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(reply);
    }

    // "HEAD /tv/ploven/x.zip", "GET /tv/ploven/x.zip", in arrival order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    int count(const std::string& request) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return int(std::count(requests_.begin(), requests_.end(), request));
    }
    // The whole head of every request, in arrival order.
    std::vector<std::string> heads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return heads_;
    }
    // Keeps a connection open for the next request after a whole answer (as a web server does),
    // instead of closing it after each.
    void keepConnectionsAlive(bool keep) {
        std::lock_guard<std::mutex> lock(mutex_);
        keepAlive_ = keep;
    }
    int connectionsAccepted() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return int(connections_.size());
    }

  private:
    void acceptLoop() {
        for (;;) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_ || fd < 0) {
                if (fd >= 0) ::close(fd);
                return;
            }
            open_.push_back(fd);
            connections_.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Waits up to `millis` (forever when negative); false when the server is stopping.
    bool pause(int millis) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (millis < 0) {
            wake_.wait(lock, [this] { return stopping_; });
        } else {
            wake_.wait_for(lock, std::chrono::milliseconds(millis), [this] { return stopping_; });
        }
        return !stopping_;
    }

    static bool sendAll(int fd, const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= std::size_t(n);
        }
        return true;
    }

    void serve(int fd) {
        std::string pending;  // bytes of the next request already read
        for (;;) {
            std::string request = std::move(pending);
            pending.clear();
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0) break;
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, std::size_t(n));
            }
            const std::size_t headEnd = request.find("\r\n\r\n");
            if (headEnd == std::string::npos) break;  // the client closed, or said nothing
            pending = request.substr(headEnd + 4);
            const std::string line = request.substr(0, request.find(' ', request.find(' ') + 1));
            const std::string method = line.substr(0, line.find(' '));
            const std::string path = line.substr(line.find(' ') + 1);
            HttpReply reply;
            bool keep = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(line);
                heads_.push_back(request.substr(0, headEnd));
                keep = keepAlive_;
                auto it = routes_.find(path);
                if (it != routes_.end()) {
                    reply = it->second;
                } else {
                    reply.status = 404;
                    reply.body = "<html><body>404 Not Found</body></html>";
                }
            }
            if (!answer(fd, method, reply, request, keep) || !keep) break;
        }
        ::shutdown(fd, SHUT_RDWR);
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase(open_, fd);
        ::close(fd);
    }

    // A range the reply can serve: from "Range: bytes=N-" when the ETag is given and If-Range, if
    // sent, names it; else 0 (the whole body).
    static std::size_t rangeStart(const HttpReply& reply, const std::string& request) {
        const std::string range = headerValue(request, "range:");
        if (reply.etag.empty() || !range.starts_with("bytes=") || range.back() != '-') return 0;
        const std::string ifRange = headerValue(request, "if-range:");
        if (!ifRange.empty() && ifRange != reply.etag) return 0;
        const std::size_t from = std::stoul(range.substr(6));
        return from < reply.body.size() ? from : 0;
    }

    // True when the answer went out whole, so the connection may serve another request.
    bool answer(int fd, const std::string& method, const HttpReply& given, const std::string& request,
                bool keepAlive) {
        if (given.stallBeforeHeaders) {
            pause(-1);
            return false;
        }
        const std::size_t from = method == "GET" && given.status == 200 ? rangeStart(given, request) : 0;
        HttpReply reply = given;
        if (from > 0) {
            reply.body = given.body.substr(from);
            reply.stallAfter = given.stallAfter == std::string::npos
                                   ? std::string::npos
                                   : std::max(given.stallAfter, from) - from;
            reply.closeAfter = given.closeAfter == std::string::npos
                                   ? std::string::npos
                                   : std::max(given.closeAfter, from) - from;
        }
        std::string head =
            "HTTP/1.1 " +
            std::string(from > 0 ? "206 Partial Content"
                                 : std::to_string(reply.status) + (reply.status == 200 ? " OK" : " Error")) +
            "\r\nContent-Type: application/zip\r\nConnection: " + (keepAlive ? "keep-alive" : "close") +
            "\r\n";
        if (!reply.etag.empty()) head += "ETag: " + reply.etag + "\r\nAccept-Ranges: bytes\r\n";
        if (from > 0)
            head += "Content-Range: bytes " + std::to_string(from) + "-" +
                    std::to_string(given.body.size() - 1) + "/" + std::to_string(given.body.size()) + "\r\n";
        if (reply.sendLength && (method == "HEAD" || !reply.lengthOnHeadOnly)) {
            const long long length =
                reply.announcedLength >= 0 ? reply.announcedLength : (long long)reply.body.size();
            head += "Content-Length: " + std::to_string(length) + "\r\n";
        }
        head += "\r\n";
        if (!sendAll(fd, head.data(), head.size())) return false;
        if (method == "HEAD") return true;
        const std::size_t end = std::min({reply.body.size(), reply.stallAfter, reply.closeAfter});
        const std::size_t piece = reply.trickleBytes > 0 ? reply.trickleBytes : end;
        for (std::size_t at = 0; at < end; at += piece) {
            if (at > 0 && reply.trickleMillis > 0 && !pause(reply.trickleMillis)) return false;
            if (!sendAll(fd, reply.body.data() + at, std::min(piece, end - at))) return false;
        }
        if (reply.stallAfter != std::string::npos) {
            pause(-1);
            return false;
        }
        return end == reply.body.size() && reply.sendLength && reply.announcedLength < 0 &&
               !reply.lengthOnHeadOnly;
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool keepAlive_ = false;
    std::vector<int> open_;  // connections being served
    bool stopping_ = false;
    std::map<std::string, HttpReply> routes_;
    std::vector<std::string> requests_;
    std::vector<std::string> heads_;
};

// A port on 127.0.0.1 that refuses every connection: bound, never listening.
class RefusingPort {
  public:
    RefusingPort() { fd_ = bindLoopback(port_); }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace florimo_test
