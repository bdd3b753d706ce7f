#pragma once

#include <cstddef>
#include <cstdint>

// Files compiled into the program. The tables are generated at build time by
// the content generator (resources/) and live in the library it feeds.
struct EmbeddedFile
{
    const char* name;
    const unsigned char* data;
    uint32_t size;
};

namespace EmbeddedData
{
    // The interface artwork, in the order it joins the UI image table.
    extern const EmbeddedFile mainArtwork[];
    extern const size_t mainArtworkCount;

    // The text tool's artwork, which joins the table after the main artwork.
    extern const EmbeddedFile textToolArtwork[];
    extern const size_t textToolArtworkCount;

    // The few named resources found by name hash: the application icon, the
    // alert wizard's picture and the entitlements list.
    extern const EmbeddedFile generatedResources[];
    extern const size_t generatedResourcesCount;
} // namespace EmbeddedData
