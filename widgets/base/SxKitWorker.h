#pragma once

#include <juce_core/juce_core.h>

// The kit's one worker thread, for work that must not hold up the message
// thread (decoding thumbnails). Jobs report back by posting to the message
// queue. The pool is deleted at shutdown; owners of jobs remove them (waiting
// for a running one) before they go.
namespace sx
{
    juce::ThreadPool& kitWorker();
}
