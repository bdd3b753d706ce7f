#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <mutex>

// Limits of one GET.
struct FetchLimits
{
    // Replies longer than this fail, whatever they declare.
    size_t maxBytes = 64 * 1024;
    int connectTimeoutMs = 5000;
    // The whole request, redirects included.
    int totalTimeoutMs = 15000;
    int maxRedirects = 3;

    // News lists, item descriptions and notifications: 64 KiB.
    static FetchLimits text() { return {}; }
    // Pictures: 8 MiB.
    static FetchLimits picture() { return { 8 * 1024 * 1024 }; }
};

struct FetchResult
{
    // True only for a complete 200 reply of at least one byte within the limits.
    bool ok = false;
    // The last HTTP status seen; 0 when no reply came.
    int status = 0;
    juce::MemoryBlock bytes;

    // The bytes as UTF-8 text (invalid sequences as the framework reads them).
    juce::String text() const;
};

// Plain HTTP GETs through the framework's curl-backed web stream. Only http
// and https addresses are fetched, also after each redirect (followed here, at
// most maxRedirects, never by the library); only status 200 counts. A reply
// over its size limit, shorter than it declared, empty, or not complete within
// the time limits fails. get() blocks the calling thread (never call it on the
// message thread); cancel() may be called from any thread and makes the
// running get() return within about a second, failing, and every later one
// fail at once.
class WebFetcher
{
public:
    WebFetcher() = default;
    WebFetcher(const WebFetcher&) = delete;
    WebFetcher& operator=(const WebFetcher&) = delete;

    FetchResult get(const juce::String& url, const FetchLimits& limits);

    void cancel();
    bool isCancelled() const;

    class Transfer;

private:
    bool begin(Transfer& transfer);
    void end();

    mutable std::mutex mutex;
    Transfer* active = nullptr;
    bool cancelled = false;
};
