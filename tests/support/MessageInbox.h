#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support
{
    // The messages a test that plays the running instance took (on the
    // listener's thread), with a wait for the next ones.
    class MessageInbox
    {
    public:
        std::function<void(std::string)> handler()
        {
            return [this](std::string message)
            {
                const std::lock_guard<std::mutex> lock(mutex);
                messages.push_back(std::move(message));
                arrived.notify_all();
            };
        }
        // Whether `count` messages arrived within a generous limit.
        bool waitFor(size_t count)
        {
            std::unique_lock<std::mutex> lock(mutex);
            return arrived.wait_for(lock, std::chrono::seconds(20), [&] { return messages.size() >= count; });
        }
        std::vector<std::string> taken()
        {
            const std::lock_guard<std::mutex> lock(mutex);
            return messages;
        }

    private:
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<std::string> messages;
    };
} // namespace testing_support
