#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support
{
    namespace
    {
        bool sendAll(int connection, const char* data, size_t size)
        {
            while (size > 0)
            {
                const ssize_t sent = ::send(connection, data, size, MSG_NOSIGNAL);
                if (sent <= 0)
                    return false;
                data += sent;
                size -= size_t(sent);
            }
            return true;
        }

        // The request head, up to its blank line (at most 16 KiB).
        std::string readHead(int connection)
        {
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384)
            {
                pollfd ready { connection, POLLIN, 0 };
                if (::poll(&ready, 1, 5000) <= 0)
                    break;
                const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                head.append(buffer, size_t(got));
            }
            return head;
        }

        std::string reason(int status)
        {
            switch (status)
            {
            case 200:
                return "OK";
            case 301:
                return "Moved Permanently";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
            }
        }
    } // namespace

    TestHttpServer::Route TestHttpServer::Route::reply(int status, std::string body)
    {
        Route route;
        route.status = status;
        route.body = std::move(body);
        return route;
    }

    TestHttpServer::Route TestHttpServer::Route::redirect(int status, std::string location)
    {
        Route route = reply(status, {});
        route.location = std::move(location);
        return route;
    }

    TestHttpServer::Route TestHttpServer::Route::delayed(std::string body, int delayMs)
    {
        Route route = reply(200, std::move(body));
        route.delayMs = delayMs;
        return route;
    }

    TestHttpServer::Route TestHttpServer::Route::dripped(std::string body, int intervalMs)
    {
        Route route = reply(200, std::move(body));
        route.dripIntervalMs = intervalMs;
        return route;
    }

    TestHttpServer::Route TestHttpServer::Route::shortened(std::string body)
    {
        Route route = reply(200, std::move(body));
        route.shortBody = true;
        return route;
    }

    TestHttpServer::TestHttpServer()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("test server: no listening socket");
        port = ntohs(address.sin_port);
        acceptor = std::thread([this] { acceptLoop(); });
    }

    TestHttpServer::~TestHttpServer()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
        }
        stopping.notify_all();
        acceptor.join();
        for (auto& connection : connections)
            connection.join();
        ::close(listener);
    }

    void TestHttpServer::setRoute(const std::string& target, Route route)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        routes[target] = std::move(route);
    }

    void TestHttpServer::removeRoute(const std::string& target)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        routes.erase(target);
    }

    std::string TestHttpServer::base() const
    {
        return "http://127.0.0.1:" + std::to_string(port);
    }

    std::vector<std::string> TestHttpServer::requests() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return log;
    }

    int TestHttpServer::countOf(const std::string& target) const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        int count = 0;
        for (const auto& logged : log)
            count += logged == target ? 1 : 0;
        return count;
    }

    void TestHttpServer::clearLog()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        log.clear();
    }

    void TestHttpServer::acceptLoop()
    {
        while (!stopped)
        {
            pollfd ready { listener, POLLIN, 0 };
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0)
                continue;
            const std::lock_guard<std::mutex> lock(mutex);
            connections.emplace_back(
                [this, connection]
                {
                    serve(connection);
                    ::close(connection);
                });
        }
    }

    bool TestHttpServer::pause(int milliseconds)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return !stopping.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopped.load(); });
    }

    void TestHttpServer::serve(int connection)
    {
        const std::string head = readHead(connection);
        const size_t targetStart = head.find(' ');
        const size_t targetEnd = head.find(' ', targetStart + 1);
        if (targetStart == std::string::npos || targetEnd == std::string::npos)
            return;
        const std::string target = head.substr(targetStart + 1, targetEnd - targetStart - 1);

        Route route = Route::reply(404, "not found");
        {
            const std::lock_guard<std::mutex> lock(mutex);
            log.push_back(target);
            const auto found = routes.find(target);
            if (found != routes.end())
                route = found->second;
        }
        if (route.delayMs > 0 && !pause(route.delayMs))
            return;

        const size_t declared = route.body.size() + (route.shortBody ? 100 : 0);
        std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) +
                            "\r\nContent-Length: " + std::to_string(declared) + "\r\nConnection: close\r\n";
        if (!route.location.empty())
            reply += "Location: " + route.location + "\r\n";
        reply += "\r\n";
        if (route.dripIntervalMs <= 0)
        {
            sendAll(connection, (reply + route.body).data(), reply.size() + route.body.size());
            return;
        }
        if (!sendAll(connection, reply.data(), reply.size()))
            return;
        for (const char byte : route.body)
            if (!pause(route.dripIntervalMs) || !sendAll(connection, &byte, 1))
                return;
    }
} // namespace testing_support
