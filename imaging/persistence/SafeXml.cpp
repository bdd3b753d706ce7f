/*
 * Decides in one forward pass whether a text is a plain XML document, and lets only such a text
 * reach the framework's parser. The checker moves one pointer through zero-terminated bytes; a
 * helper that succeeds leaves it just past what it accepted, and a failure ends the whole check.
 * Names of open elements are kept in a vector, so deep nesting costs no call stack.
 */
#include "SafeXml.h"

#include "Utf8Text.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace
{
    // Walks the text once, without recursion, and accepts only what the
    // framework's parser reads the same way: names of ASCII identifier
    // characters, quoted attribute values without '<', the five predefined
    // entities and numeric character references, comments and CDATA sections,
    // processing instructions only outside the document element (inside it,
    // one followed by text sends the framework's parser into an endless loop),
    // and end tags that match their start tags.
    class PlainDocumentChecker
    {
    public:
        explicit PlainDocumentChecker(const char* text) : p(text) {}

        // Reads the prolog and the document element's start tag, then its content until no element
        // is open. The check ends at the tag that closes the document element.
        bool check()
        {
            skipWhitespace();
            if (startsWith("<?xml") && !skipSection("<?xml", "?>"))
                return false;
            if (!skipMisc() || *p != '<')
                return false;

            std::string_view name;
            bool empty = false;
            // A document type declaration is refused here, since the '!' after its '<' is not a
            // name character.
            if (!readStartTag(name, empty))
                return false;
            if (empty)
                return true;

            // The views point into the checked text, so no name is copied and the text has to
            // outlive the check.
            std::vector<std::string_view> open { name };
            while (!open.empty())
            {
                // The text ended while elements were still open.
                if (*p == 0)
                    return false;
                if (*p == '&')
                {
                    if (!readEntity())
                        return false;
                    continue;
                }
                if (*p != '<')
                {
                    ++p;
                    continue;
                }
                if (startsWith("<!--"))
                {
                    if (!skipSection("<!--", "-->"))
                        return false;
                }
                else if (startsWith("<![CDATA["))
                {
                    if (!skipSection("<![CDATA[", "]]>"))
                        return false;
                }
                else if (startsWith("</"))
                {
                    p += 2;
                    // Only the innermost open element may be closed, so <a><b></a> fails here: the
                    // name is a while the last open one is b.
                    if (!readName(name) || name != open.back())
                        return false;
                    skipWhitespace();
                    if (*p != '>')
                        return false;
                    ++p;
                    open.pop_back();
                }
                else
                {
                    // Comments and CDATA sections were handled above; any other '<!' and every
                    // '<?' inside the document element fails in readStartTag for want of a name.
                    if (!readStartTag(name, empty))
                        return false;
                    if (!empty)
                    {
                        // The document element is counted in open, so with 256 names open a
                        // further element that has content is refused.
                        if (open.size() >= (size_t) SafeXml::maxDepth)
                            return false;
                        open.push_back(name);
                    }
                }
            }
            return true;
        }

    private:
        const char* p;

        // strncmp stops at the terminating zero, so a prefix longer than the rest of the text is
        // compared without reading past its end.
        bool startsWith(const char* prefix) const { return std::strncmp(p, prefix, std::strlen(prefix)) == 0; }

        // Skips a section that starts with the prefix at p, up to and including
        // the first terminator after the prefix.
        bool skipSection(const char* prefix, const char* terminator)
        {
            // The search begins after the prefix, so the dashes of '<!-->' do not count both as
            // the opening and as the end of a comment.
            const char* end = std::strstr(p + std::strlen(prefix), terminator);
            if (end == nullptr)
                return false;
            p = end + std::strlen(terminator);
            return true;
        }

        void skipWhitespace()
        {
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                ++p;
        }

        // White space, comments and processing instructions outside the document element.
        bool skipMisc()
        {
            for (;;)
            {
                skipWhitespace();
                if (startsWith("<!--"))
                {
                    if (!skipSection("<!--", "-->"))
                        return false;
                }
                else if (startsWith("<?"))
                {
                    if (!skipSection("<?", "?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        static bool isNameChar(char c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
                   || c == ':' || c == '.';
        }

        bool readName(std::string_view& name)
        {
            const char* start = p;
            while (isNameChar(*p))
                ++p;
            name = std::string_view(start, (size_t) (p - start));
            return p != start;
        }

        // Expects p at '<'. On success p stands after '>' or '/>', and empty tells which of the
        // two it was; on failure empty may be unset by this call.
        bool readStartTag(std::string_view& name, bool& empty)
        {
            ++p;
            if (!readName(name))
                return false;
            for (;;)
            {
                const char* beforeSpace = p;
                skipWhitespace();
                if (p[0] == '/' && p[1] == '>')
                {
                    p += 2;
                    empty = true;
                    return true;
                }
                if (*p == '>')
                {
                    ++p;
                    empty = false;
                    return true;
                }
                std::string_view attribute;
                // An unchanged p means no white space came before the attribute, so a="1"b="2" is
                // refused. The end of the text also fails here, because no name can be read from
                // it.
                if (p == beforeSpace || !readName(attribute))
                    return false;
                skipWhitespace();
                if (*p != '=')
                    return false;
                ++p;
                skipWhitespace();
                if (!readAttributeValue())
                    return false;
            }
        }

        // Only the kind of quote that opened the value ends it, so the other kind may occur
        // inside. Entities are checked here just as in element text.
        bool readAttributeValue()
        {
            const char quote = *p;
            if (quote != '"' && quote != '\'')
                return false;
            ++p;
            for (;;)
            {
                if (*p == 0 || *p == '<')
                    return false;
                if (*p == quote)
                {
                    ++p;
                    return true;
                }
                if (*p == '&')
                {
                    if (!readEntity())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
        }

        // Expects p at '&' and leaves it after the semicolon.
        bool readEntity()
        {
            ++p;
            // The semicolon is part of each name, so '&amp' without one does not match.
            for (const char* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            {
                if (startsWith(named))
                {
                    p += std::strlen(named);
                    return true;
                }
            }
            if (*p != '#')
                return false;
            ++p;
            const bool hex = *p == 'x';
            if (hex)
                ++p;
            const int base = hex ? 16 : 10;
            // The highest code point is 10FFFF in hexadecimal and 1114111 in decimal, so 6 and 7
            // digits are enough. Leading zeros count towards the limit.
            const int maxDigits = hex ? 6 : 7;
            long value = 0;
            int digits = 0;
            // The loop can take one digit more than allowed, which is how an overlong number shows
            // afterwards. Even then value stays below 2^28, within a 32-bit long. For '&#x41;' it
            // becomes 4 * 16 + 1 = 65.
            for (; digits <= maxDigits; ++digits, ++p)
            {
                const int digit = digitValue(*p);
                if (digit < 0 || digit >= base)
                    break;
                value = value * base + digit;
            }
            if (digits == 0 || digits > maxDigits || *p != ';' || value < 1 || value > 0x10FFFF)
                return false;
            ++p;
            return true;
        }

        // Letters give 10 to 15 whatever the base; in a decimal reference the caller stops at
        // them, and the missing semicolon then refuses the reference.
        static int digitValue(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }
    };
}

namespace SafeXml
{
    bool isPlainDocument(const juce::String& text)
    {
        // The pointer belongs to text, which stays alive through both checks. The encoding is
        // tested first, and the walk over the markup starts only when it is well formed.
        const char* bytes = text.toRawUTF8();
        return Utf8Text::isWellFormed(bytes, std::strlen(bytes)) && PlainDocumentChecker(bytes).check();
    }

    std::unique_ptr<juce::XmlElement> parse(const juce::String& text)
    {
        if (!isPlainDocument(text))
            return nullptr;
        return juce::parseXML(text);
    }
}
