#include "BatchMode.h"

#include "AvailableMemory.h"
#include "PhotoDocument.h"
#include "PhotoSaving.h"
#include "ProductDefinition.h"

namespace
{
    BatchOutcome failure(int exitCode, const juce::String& message)
    {
        return { exitCode, "Zarnello Pro: " + message, {} };
    }

    juce::String megabytes(uint64_t bytes)
    {
        return juce::String(static_cast<juce::int64>((bytes + 999999) / 1000000)) + " MB";
    }

    // Relative paths are taken from the working folder.
    juce::File fileFromArgument(const juce::String& path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile(path);
    }
} // namespace

BatchOutcome runBatchJob(const BatchCommandLine& commandLine, EffectCategories& effects)
{
    if (commandLine.inputPath.isEmpty())
        return failure(BatchExitCode::badArguments,
                       commandLine.arguments.isEmpty()
                           ? juce::String("usage: \"Zarnello Pro\" -r <input>,<output>")
                           : "input photo not found (expected -r <input>,<output>): " + commandLine.arguments);
    if (commandLine.outputPath.isEmpty())
        return failure(BatchExitCode::badArguments, "no output file after the comma in: " + commandLine.arguments);

    const juce::File input = fileFromArgument(commandLine.inputPath);
    const juce::File target = freeBatchTarget(fileFromArgument(commandLine.outputPath), input);
    if (photoFormatForName(target.getFileName()) == PhotoFileFormat::none)
        return failure(BatchExitCode::outputNotWritten,
                       "unknown output format (use .jpg, .jpeg, .png, .tif or .tiff): " + target.getFullPathName());
    const juce::File folder = target.getParentDirectory();
    if (!folder.isDirectory())
        return failure(BatchExitCode::outputNotWritten,
                       "the output folder does not exist: " + folder.getFullPathName());
    if (!folder.hasWriteAccess())
        return failure(BatchExitCode::outputNotWritten, "no permission to write into: " + folder.getFullPathName());

    SxRef<SxImageRgbaBytes> picture;
    PhotoMetadata metadata;
    {
        // The document and its caches go before the picture is encoded.
        PhotoDocument document(effects);
        if (!document.openImage(input))
            return failure(BatchExitCode::inputUnreadable, "cannot read the photo: " + input.getFullPathName());
        if (!hasVisibleEffectLayer(document.getLayers()))
            return failure(BatchExitCode::nothingRendered, "no effect layer to render");
        // A render the system cannot hold would end with the process killed; it is refused instead.
        const uint64_t needed = document.estimatedFullSizeRenderBytes();
        if (const std::optional<uint64_t> available = platform::availableMemory(); available && needed > *available)
            return failure(BatchExitCode::nothingRendered,
                           "not enough memory to render the photo at full size (about " + megabytes(needed) +
                               " needed, " + megabytes(*available) + " available): " + input.getFullPathName());
        picture = document.renderFullSize();
        if (!picture)
            return failure(BatchExitCode::nothingRendered, "nothing was rendered from: " + input.getFullPathName());
        const OpenedPhoto& photo = document.getPhoto();
        metadata = { photo.imageResolutionX, photo.imageResolutionY, photo.imageProperties };
    }

    if (!writePhotoFileInPlace(*picture, target, metadata))
        return failure(BatchExitCode::outputNotWritten,
                       "could not write the output (no permission or disk full?): " + target.getFullPathName());
    return { BatchExitCode::written, {}, target };
}
