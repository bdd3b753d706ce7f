/*
 * Fetches an address with a blocking GET that a deadline or another thread can stop. get()
 * registers a Transfer as the active one and opens a stream per hop; an Attachment ties the stream
 * to the Transfer, and both cancel() and the Deadline's watcher thread end the request through
 * Transfer::stop(). The fetcher's mutex guards which transfer is active, the Transfer's own mutex
 * which stream is attached; cancel() takes them in that order.
 */
#include "WebFetcher.h"

#include "WebUrls.h"

#include <chrono>
#include <condition_variable>
#include <thread>

// The stream of the running request, stoppable from other threads: a stop
// cancels the attached stream and refuses every later one.
class WebFetcher::Transfer
{
public:
    bool attach(juce::WebInputStream& newStream)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stream = stopped ? nullptr : &newStream;
        return !stopped;
    }

    void detach()
    {
        // Waits for a stop() in progress, so the stream is not destroyed while it is being
        // cancelled.
        const std::lock_guard<std::mutex> lock(mutex);
        stream = nullptr;
    }

    void stop()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        if (stream != nullptr)
            stream->cancel();
    }

    bool isStopped() const
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return stopped;
    }

private:
    mutable std::mutex mutex;
    juce::WebInputStream* stream = nullptr;
    bool stopped = false;
};

namespace
{
    // Stops a transfer when its time is up, unless it ended before.
    class Deadline
    {
    public:
        Deadline(WebFetcher::Transfer& transfer, int milliseconds)
            : watcher(
                  [this, &transfer, milliseconds]
                  {
                      std::unique_lock<std::mutex> lock(mutex);
                      if (!finished.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return done; }))
                      {
                          // Released first, so the two mutexes are not held together and the
                          // destructor can set done meanwhile; its join() still waits for stop()
                          // to return.
                          lock.unlock();
                          transfer.stop();
                      }
                  })
        {
        }

        ~Deadline()
        {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                done = true;
            }
            finished.notify_all();
            watcher.join();
        }

    private:
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        // Must stay the last member: the thread starts on construction and uses the members above.
        std::thread watcher;
    };

    // Detaches the stream from the transfer before the stream goes.
    class Attachment
    {
    public:
        Attachment(WebFetcher::Transfer& transfer, juce::WebInputStream& stream)
            : transfer(transfer), attached(transfer.attach(stream))
        {
        }
        ~Attachment() { transfer.detach(); }
        bool isAttached() const { return attached; }

    private:
        WebFetcher::Transfer& transfer;
        const bool attached;
    };

    bool isRedirect(int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    // Reads the whole body; false when it is over the limit, cut short or stopped.
    bool readBody(juce::WebInputStream& stream, const WebFetcher::Transfer& transfer, size_t maxBytes,
                  juce::MemoryBlock& bytes)
    {
        const juce::int64 declared = stream.getTotalLength();
        if (declared > juce::int64(maxBytes))
            return false;

        juce::HeapBlock<char> buffer(16384);
        while (!stream.isExhausted())
        {
            if (transfer.isStopped())
                return false;
            // Asks for up to one byte beyond the limit, so that an overlong reply shows. With
            // maxBytes 65536 and 65536 bytes read, room is 1; one more byte makes 65537 and fails.
            // Room cannot reach 0, because a larger total has already returned.
            const size_t room = maxBytes + 1 - bytes.getSize();
            const int wanted = int(std::min<size_t>(16384, room));
            const int got = stream.read(buffer.get(), wanted);
            if (got <= 0)
                break;
            bytes.append(buffer.get(), size_t(got));
            if (bytes.getSize() > maxBytes)
                return false;
        }
        if (transfer.isStopped() || stream.isError())
            return false;
        // A negative length means none was declared. A reply that declared 100 bytes and ended
        // after 80 fails.
        return declared < 0 || juce::int64(bytes.getSize()) == declared;
    }
} // namespace

juce::String FetchResult::text() const
{
    return bytes.toString();
}

FetchResult WebFetcher::get(const juce::String& url, const FetchLimits& limits)
{
    FetchResult result;
    Transfer transfer;
    if (!begin(transfer))
        return result;

    {
        // One deadline spans all hops. Declared after transfer, it joins its thread before
        // transfer goes.
        const Deadline deadline(transfer, limits.totalTimeoutMs);
        juce::String address = url;
        // With maxRedirects 3 this makes up to four requests. Each new address is checked here
        // before it is fetched, and an empty one from resolveRedirect() ends the loop.
        for (int hop = 0; hop <= limits.maxRedirects && WebUrls::isWebUrl(address); ++hop)
        {
            juce::WebInputStream stream(juce::URL(address), false);
            stream.withConnectionTimeout(limits.connectTimeoutMs).withNumRedirectsToFollow(0);
            // Has to be declared after the stream, so that it is destroyed first.
            const Attachment attachment(transfer, stream);
            if (!attachment.isAttached() || !stream.connect(nullptr) || transfer.isStopped())
                break;

            result.status = stream.getStatusCode();
            if (isRedirect(result.status))
            {
                address = WebUrls::resolveRedirect(address, stream.getResponseHeaders()["Location"].trim());
                continue;
            }
            result.ok = result.status == 200 && readBody(stream, transfer, limits.maxBytes, result.bytes) &&
                        result.bytes.getSize() > 0;
            break;
        }
    }
    // Clears active while transfer still exists; a cancel() using it holds the mutex that end()
    // waits for.
    end();
    if (!result.ok)
        result.bytes.reset();
    return result;
}

void WebFetcher::cancel()
{
    const std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
    if (active != nullptr)
        active->stop();
}

bool WebFetcher::isCancelled() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return cancelled;
}

bool WebFetcher::begin(Transfer& transfer)
{
    const std::lock_guard<std::mutex> lock(mutex);
    // Checked under the lock cancel() takes, so a cancel() is either seen here or finds the
    // transfer in active. There is one active slot, so calls to get() on one fetcher must not
    // overlap.
    if (cancelled)
        return false;
    active = &transfer;
    return true;
}

void WebFetcher::end()
{
    const std::lock_guard<std::mutex> lock(mutex);
    active = nullptr;
}
