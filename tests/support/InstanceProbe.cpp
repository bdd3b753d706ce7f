// Starts as the program does, as far as its single instance goes: takes the instance lock in the
// folder named by its first argument, with its second argument as the message a second launch
// hands over. The first instance prints "first" and then every message it takes, one a line, once
// it has taken as many as its third argument says (or 10 s have passed); a later launch prints
// "forwarded" or "alone".
#include "SingleInstance.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const size_t expected = std::stoul(argv[3]);
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> messages;
    platform::SingleInstance instance(argv[1]);
    const auto role = instance.start(argv[2],
                                     [&](std::string message)
                                     {
                                         const std::lock_guard<std::mutex> guard(lock);
                                         messages.push_back(std::move(message));
                                         arrived.notify_one();
                                     });
    if (role != platform::SingleInstance::Role::first)
    {
        std::puts(role == platform::SingleInstance::Role::forwarded ? "forwarded" : "alone");
        return 0;
    }
    std::unique_lock<std::mutex> guard(lock);
    arrived.wait_for(guard, std::chrono::seconds(10), [&] { return messages.size() >= expected; });
    std::puts("first");
    for (const std::string& message : messages)
        std::puts(message.c_str());
    return 0;
}
