#pragma once

#include "ExchangeFiles.h"
#include "ExchangeRecords.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LayerManager;
class SxPropertySet;

// The program's side of a filter host's exchange files: the request read into
// the program's picture and the host's selection, the recorded stack written
// and read, and the result handed back. No display needed.

// A filter host's request as the program keeps it for the whole run.
struct HostRequest
{
    // The request as read: the layout, the host's own pixel bytes and mask.
    ExchangeRequestRecord record;
    // The host's picture converted to the program's pixels.
    SxRef<SxImageRgbaBytes> picture;
    // One byte per pixel of the picture: 255 where the host did not select,
    // 0 where it did; all 0 when it sent no selection.
    std::vector<uint8_t> unselectedMask;
};

// Whether a filter host's start can go on: the flag file is there and the
// request file holds a whole, acceptable request. Returns nullptr, or one line
// saying what is wrong.
const char* checkHostRequest(const ExchangePaths& paths);

// Reads the request, converts it and deletes the request file. Returns nullptr,
// or one line saying what is wrong (the file is then left as it was).
const char* takeHostRequest(const ExchangePaths& paths, HostRequest& request);

// The recorded stack handed to the host: the stack's stored form (without
// layers, the first effect layer's own settings), its numbers exact, with
// "EffectName" (the first effect layer's display name) as an XML property
// list document in UTF-8.
std::string actionDataText(const LayerManager& layers, bool withLayers = true);

// The property set of the action data file; null when the file cannot be read
// or does not parse as a property list.
std::unique_ptr<SxPropertySet> readActionData(const std::filesystem::path& file);

// The host's selection at another size (the preview's): 255 where the host
// did not select. Null when the request holds no picture or the map cannot be
// allocated.
SxRef<SxImageAlphaByte> scaledSelectionMask(const HostRequest& request, int width, int height);

// Puts the host's picture back into a result: `source` drawn over `image`
// through `mask` (where it is 255 the picture wins), then every alpha of image
// multiplied by the picture's.
void composeHostResult(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageAlphaByte& mask);

// How hostResultPixels puts the render and the host's picture together.
using HostComposer =
    std::function<void(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageAlphaByte& mask)>;

// The full-size result composed for the host by `compose` with the host's
// picture and its unselected mask (255 where the host did not select), then
// converted to the request's layout. As long as the request's picture block.
std::vector<uint8_t> hostResultPixels(const HostRequest& request, const SxImageRgbaBytes& fullSize,
                                      const HostComposer& compose = composeHostResult);

// Hands the result back: the done file goes, the result record (application
// name, action text, pixels) replaces the request file, and only when it is
// complete is the done file written. False, with no done file and the reason in
// `error`, when anything failed.
bool writeHostResult(const ExchangePaths& paths, const std::string& applicationName, const std::string& actionText,
                     const std::vector<uint8_t>& pixels, juce::String& error);
