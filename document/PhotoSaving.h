#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

// The file formats a result is written in, chosen by the end of the target's
// name in any letter case.
enum class PhotoFileFormat
{
    none,
    png,
    tiff,
    jpeg
};

PhotoFileFormat photoFormatForName(const juce::String& path);

// What a save writes back of the opened photo.
struct PhotoMetadata
{
    float resolutionX = 72.0f;
    float resolutionY = 72.0f;
    juce::NamedValueSet properties;
};

// Writes the picture to the target through a temporary file in the target's
// folder that replaces the target only when complete. A JPEG is flattened onto
// opaque white first; PNG keeps alpha; TIFF is uncompressed 8-bit RGBA. The
// kept properties and the resolution go with PNG and JPEG, the resolution with
// TIFF. False, with the target as it was and no file left behind, when the name
// has no known ending or anything failed; `*error`, when given, then gets the
// errno of the failure (0 when the picture could not be encoded; see
// describeWriteFailure).
bool writePhotoFile(const SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata,
                    int* error = nullptr);

// The batch output's names in order: the output itself, given the input's
// extension when it has none; then the same with " (1)", " (2)", ... between
// the file name's stem and its extension.
class BatchTargetNames
{
public:
    BatchTargetNames(const juce::File& output, const juce::File& input);

    juce::File operator[](int number) const;

    // The first number from `from` on whose name is free: no file, folder or
    // link (even a dangling one) has it.
    int firstFree(int from = 0) const;

private:
    juce::File first;
};

// How writing a new file ended.
struct NewPhotoFile
{
    bool written = false;
    // The name the file got, or was to get when it was not written.
    juce::File file;
    // The errno of the failure; 0 with nothing written when the picture could
    // not be encoded.
    int error = 0;
};

// Writes the picture, in the format of the names' ending, as a new file under
// the first free name, and never replaces a file: when a name is taken while
// the picture is written, the next free one is used. The picture is the
// caller's no longer: it is written without a copy and its pixels change.
// Nothing is left behind when the write fails.
NewPhotoFile writeNewPhotoFile(SxImageRgbaBytes& picture, const BatchTargetNames& names, const PhotoMetadata& metadata);

// The errno that making a new file under the name meets now (missing folder,
// no permission, name too long, read-only file system...), or 0. Leaves nothing
// behind.
int newFileError(const juce::File& target);

// One line on why a file was not written, from the errno of the failure (see
// NewPhotoFile::error).
juce::String describeWriteFailure(int error, const juce::File& target);

// For tests: called, when set, after a new file's bytes are written and before
// the file gets `name`, so that a test can take the name or end the process there.
void setBeforeNewFileNamed(void (*hook)(const juce::File& name));
