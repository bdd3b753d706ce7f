#pragma once

#include "TestFiles.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{
    // A small HTTP/1.1 server on 127.0.0.1 (port chosen by the system) that
    // answers GETs from a table of routes and logs every request target, for
    // tests of the program's downloads. One thread per connection; every reply
    // closes its connection. While it lives, no_proxy keeps local requests off
    // any proxy the environment names. Unknown targets get 404.
    class TestHttpServer
    {
    public:
        struct Route
        {
            int status = 200;
            std::string body;
            // Waits this long before answering.
            int delayMs = 0;
            // Sends the body one byte at a time, this far apart.
            int dripIntervalMs = 0;
            // Declares 100 bytes more than it sends.
            bool shortBody = false;
            // Sent as the Location header (give a 3xx status with it).
            std::string location;

            static Route reply(int status, std::string body);
            static Route redirect(int status, std::string location);
            static Route delayed(std::string body, int delayMs);
            static Route dripped(std::string body, int intervalMs);
            static Route shortened(std::string body);
        };

        TestHttpServer();
        ~TestHttpServer();
        TestHttpServer(const TestHttpServer&) = delete;
        TestHttpServer& operator=(const TestHttpServer&) = delete;

        // The route for an exact request target (path with its query).
        void setRoute(const std::string& target, Route route);
        void setBody(const std::string& target, std::string body)
        {
            setRoute(target, Route::reply(200, std::move(body)));
        }
        void removeRoute(const std::string& target);

        // "http://127.0.0.1:<port>"
        std::string base() const;
        std::string url(const std::string& target) const { return base() + target; }

        // Every request target, in arrival order.
        std::vector<std::string> requests() const;
        int countOf(const std::string& target) const;
        void clearLog();

    private:
        void acceptLoop();
        void serve(int connection);
        // Sleeps, returning early (false) once the server stops.
        bool pause(int milliseconds);

        ScopedEnvironment noProxy { "no_proxy", "127.0.0.1,localhost" };
        ScopedEnvironment noProxyUpper { "NO_PROXY", "127.0.0.1,localhost" };
        int listener = -1;
        int port = 0;
        mutable std::mutex mutex;
        std::condition_variable stopping;
        std::atomic<bool> stopped { false };
        std::map<std::string, Route> routes;
        std::vector<std::string> log;
        std::vector<std::thread> connections;
        std::thread acceptor;
    };
} // namespace testing_support
