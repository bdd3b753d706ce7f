#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The header lines and the body of a POST request, as the program's web
// requests would send them. No request of the program is a POST today; this
// serves the first one that is.
namespace PostRequest
{
    // A file sent as one part of a multipart body.
    struct Upload
    {
        juce::String parameterName;
        juce::File file;
        // Empty: the part gets no content type.
        juce::String mimeType;
    };

    struct Built
    {
        // The caller's header text with the added lines, each ending in CR LF.
        juce::String headers;
        juce::MemoryBlock body;
    };

    // Without uploads the body is the URL's parameters in query form (each
    // name and value escaped as in a query; an empty value gives the name
    // alone) followed by its post data, with a form content type (unless the
    // header text names a content type already, in any letter case) and the
    // body's length. With uploads the body is multipart form data: every
    // parameter, then every file (its bytes, or none when it cannot be read),
    // between boundaries made of 64 bits of the program's random source; the
    // post data is not sent. Last come a "Host: " line naming `host` and the
    // line "Connection : keep - alive".
    // Nothing (std::nullopt) when a parameter name, an upload's name, its
    // file name or its MIME type holds CR, LF or a double quote, which would
    // add header lines or parts of their own.
    std::optional<Built> build(const juce::URL& url, const std::vector<Upload>& uploads, const juce::String& headers,
                               const juce::String& host);
} // namespace PostRequest
