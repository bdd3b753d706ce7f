/*
 * Judges web addresses as plain text and works out where redirects lead, without any network
 * access.
 */
#include "WebUrls.h"

namespace
{
    bool hasWebScheme(const juce::String& url)
    {
        return url.startsWithIgnoreCase("http://") || url.startsWithIgnoreCase("https://");
    }

    bool isRefusedCharacter(juce::juce_wchar c)
    {
        return c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '$' || c == '\\';
    }

    // The scheme and host part: everything up to the first "/" after "://".
    juce::String origin(const juce::String& url)
    {
        const int hostStart = url.indexOf("://") + 3;
        const int pathStart = url.indexOfChar(hostStart, '/');
        return pathStart < 0 ? url : url.substring(0, pathStart);
    }
} // namespace

bool WebUrls::isWebUrl(const juce::String& url)
{
    if (!hasWebScheme(url))
        return false;
    for (auto c : url)
        if (isRefusedCharacter(c))
            return false;
    const juce::String host = origin(url).fromFirstOccurrenceOf("://", false, false);
    return host.isNotEmpty() && !host.startsWithChar('@') && !host.startsWithChar(':');
}

juce::String WebUrls::webUrlOrEmpty(const juce::String& url)
{
    return isWebUrl(url) ? url : juce::String();
}

juce::String WebUrls::resolveRedirect(const juce::String& current, const juce::String& location)
{
    if (hasWebScheme(location))
        return location;
    // A leading "//" would name another host. Refused characters in location are not checked here;
    // WebFetcher::get() does that before the next hop.
    if (location.startsWithChar('/') && !location.startsWith("//") && isWebUrl(current))
        return origin(current) + location;
    return {};
}
