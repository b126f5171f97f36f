/*
 * Serves canned HTTP replies and counts the requests for each path. One thread accepts connections
 * and starts a handler thread for each, which reads up to the end of the headers, counts the path
 * and then replies or holds the connection. Tests read the counts from their own thread under the
 * same mutex. Waits are cut into 20 ms polls, so the threads notice stop_ soon after the
 * destructor sets it.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the connectivity tests (nothing leaves the
// machine). Paths: "/status/NNN" answers with that status, "/hang" accepts the request
// and never answers, a path given a body (SetBody) answers 200 with it, anything else
// answers 200 with "ok".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname reads back below, so
        // several servers can run at once.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    // The acceptor is joined first because it is the one that adds to handlers_; after that the
    // list no longer changes and can be walked without a lock.
    ~LoopbackHttpServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : handlers_) t.join();
        ::close(listen_);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        // An unknown path is inserted with a count of 0, which leaves Total unchanged.
        return counts_[path];
    }
    void SetBody(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = std::move(body);
    }
    int Total() {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& [p, c] : counts_) n += c;
        return n;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            handlers_.emplace_back([this, fd] { Handle(fd); });
        }
    }
    void Handle(int fd) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
        // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, so the three characters from 4 give
        // "/ok".
        const std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
        std::string body = "ok";
        {
            std::lock_guard lock(mutex_);
            // Counted before the reply, so a test can see a /hang request while it is still open.
            ++counts_[path];
            if (auto it = bodies_.find(path); it != bodies_.end()) body = it->second;
        }
        if (path == "/hang") {
            while (!stop_) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::read(fd, buf, sizeof buf) <= 0) break;  // client gave up
            }
        } else {
            int status = 200;
            // The prefix is eight characters long, so "/status/404" gives 404; a number has to
            // follow it, as std::stoi throws when it finds none.
            if (path.rfind("/status/", 0) == 0) status = std::stoi(path.substr(8));
            const std::string reply = "HTTP/1.1 " + std::to_string(status) +
                                      " X\r\nContent-Length: " + std::to_string(body.size()) +
                                      "\r\nLocation: /ok\r\nConnection: close\r\n\r\n" + body;
            (void)!::write(fd, reply.data(), reply.size());
        }
        ::close(fd);
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> handlers_;  // touched by the acceptor only, joined after it
    // Guards counts_ and bodies_, which the handler threads share with the tests.
    std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> bodies_;
};

}  // namespace testsupport
