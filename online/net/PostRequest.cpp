/*
 * Assembles the header lines and body of a POST in memory, without sending anything. build() first
 * refuses names that could break out of a quoted header value, then copies the caller's headers
 * and lets one of two writers fill the body and append the matching header lines: form encoding
 * without uploads, multipart with them.
 */
#include "PostRequest.h"

#include "RegularFileInput.h"
#include "SeededRandom.h"

namespace
{
    const char* const lineEnd = "\r\n";

    bool isSafeInQuotes(const juce::String& text)
    {
        return !text.containsAnyOf("\r\n\"");
    }

    bool isSafe(const juce::URL& url, const std::vector<PostRequest::Upload>& uploads)
    {
        // Parameter values need no check: the form body escapes them, and the multipart body puts
        // them after a part's blank line, where they are content.
        for (const juce::String& name : url.getParameterNames())
            if (!isSafeInQuotes(name))
                return false;
        for (const PostRequest::Upload& upload : uploads)
            if (!isSafeInQuotes(upload.parameterName) || !isSafeInQuotes(upload.file.getFileName()) ||
                !isSafeInQuotes(upload.mimeType))
                return false;
        return true;
    }

    juce::String queryForm(const juce::URL& url)
    {
        const juce::StringArray& names = url.getParameterNames();
        const juce::StringArray& values = url.getParameterValues();
        juce::StringArray pairs;
        // Names a and b with the values 1 and empty give "a=1&b".
        for (int i = 0; i < names.size(); ++i)
        {
            juce::String pair = juce::URL::addEscapeChars(names[i], true);
            if (values[i].isNotEmpty())
                pair << '=' << juce::URL::addEscapeChars(values[i], true);
            pairs.add(pair);
        }
        return pairs.joinIntoString("&");
    }

    void writeFormBody(const juce::URL& url, juce::String& headers, juce::MemoryOutputStream& body)
    {
        body << queryForm(url);
        body.write(url.getPostDataAsMemoryBlock().getData(), url.getPostDataAsMemoryBlock().getSize());
        if (!headers.containsIgnoreCase("Content-Type"))
            headers << "Content-Type: application/x-www-form-urlencoded" << lineEnd;
        // Measured after both writes, because the length covers the query form and the post data
        // together.
        headers << "Content-length: " << (juce::int64)body.getDataSize() << lineEnd;
    }

    void writeMultipartBody(const juce::URL& url, const std::vector<PostRequest::Upload>& uploads,
                            juce::String& headers, juce::MemoryOutputStream& body)
    {
        const juce::String boundary = juce::String::toHexString((juce::int64)systemRandomBits64());
        headers << "Content-Type: multipart/form-data; boundary=" << boundary << lineEnd;
        // A boundary is written without its line end: the next part begins with one, while the
        // closing "--" turns the last boundary into the end marker. So each part has to finish
        // with the boundary.
        body << "--" << boundary;
        const juce::StringArray& names = url.getParameterNames();
        const juce::StringArray& values = url.getParameterValues();
        for (int i = 0; i < names.size(); ++i)
            body << lineEnd << "Content-Disposition: form-data; name=\"" << names[i] << "\"" << lineEnd << lineEnd
                 << values[i] << lineEnd << "--" << boundary;
        for (const PostRequest::Upload& upload : uploads)
        {
            body << lineEnd << "Content-Disposition: form-data; name=\"" << upload.parameterName
                 << "\"; filename=\"" << upload.file.getFileName() << "\"" << lineEnd;
            if (upload.mimeType.isNotEmpty())
                body << "Content-Type: " << upload.mimeType << lineEnd;
            body << "Content-Transfer-Encoding: binary" << lineEnd << lineEnd;
            RegularFileInput file(upload.file);
            juce::MemoryBlock bytes;
            // The part's headers are already written, so an unreadable file leaves an empty part
            // and the boundary still follows.
            if (file.openedOk() && file.readIntoMemoryBlock(bytes) > 0)
                body << bytes;
            body << lineEnd << "--" << boundary;
        }
        body << "--" << lineEnd;
    }
} // namespace

std::optional<PostRequest::Built> PostRequest::build(const juce::URL& url, const std::vector<Upload>& uploads,
                                                     const juce::String& headers, const juce::String& host)
{
    if (!isSafe(url, uploads))
        return std::nullopt;
    Built built;
    // Lines are appended directly to this text, so it must be empty or end in CR LF.
    built.headers = headers;
    {
        // The stream has its own block because its destructor trims built.body to the bytes
        // written, which must happen before the return.
        juce::MemoryOutputStream body(built.body, false);
        if (uploads.empty())
            writeFormBody(url, built.headers, body);
        else
            writeMultipartBody(url, uploads, built.headers, body);
    }
    built.headers << "Host: " << host << " " << lineEnd << "Connection : keep - alive" << lineEnd;
    return built;
}
