#include "BatchMode.h"

#include "BatchAllocations.h"
#include "FileNameBytes.h"
#include "ImageLimits.h"
#include "LargeAllocations.h"
#include "PhotoDocument.h"
#include "PhotoSaving.h"
#include "ProductDefinition.h"
#include "RenderPhases.h"

namespace
{
    BatchOutcome failure(int exitCode, const juce::String& message)
    {
        return { exitCode, "Zarnello Pro: " + message, {}, {} };
    }

    // Relative paths are taken from the working folder.
    juce::File fileFromArgument(const juce::String& path)
    {
        return FileNameBytes::workingFolder().getChildFile(path);
    }

    // "out/", "." and "..": the result would go beside the folder, under its name.
    bool namesFolder(const juce::String& path)
    {
        const juce::String last = path.fromLastOccurrenceOf("/", false, false);
        return last.isEmpty() || last == "." || last == "..";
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
        return failure(BatchExitCode::badArguments,
                       "the output file is missing (expected -r <input>,<output>): " + commandLine.arguments);

    if (namesFolder(commandLine.outputPath))
        return failure(BatchExitCode::badArguments, "the output is a folder, not a file: " + commandLine.outputPath);

    const juce::File input = fileFromArgument(commandLine.inputPath);
    const BatchTargetNames names(fileFromArgument(commandLine.outputPath), input);
    const juce::File target = names[0];
    if (photoFormatForName(target.getFileName()) == PhotoFileFormat::none)
        return failure(BatchExitCode::outputNotWritten,
                       "unknown output format (use .jpg, .jpeg, .png, .tif or .tiff): " + target.getFullPathName());
    if (const int error = newFileError(target))
        return failure(BatchExitCode::outputNotWritten, describeWriteFailure(error, target));

    // Pixel maps are freed straight back to the system, so that the job's peak is what it holds at once
    // rather than all it ever freed into the heaps; the size from which maps are mapped on their own follows
    // the picture.
    platform::mapLargeAllocationsSeparately(separatelyMappedBytesFor(0, 0));
    SxRef<SxImageRgbaBytes> picture;
    PhotoMetadata metadata;
    juce::String warning;
    {
        // The document and its caches go before the picture is encoded.
        RenderPhases::Scope phase("open photo");
        PhotoDocument document(effects);
        PhotoIntake intake;
        intake.writesRawCopy = false;
        document.setIntake(intake);
        ImageFileStatus status = ImageFileStatus::unreadable;
        if (!document.openImage(input, &status))
            return failure(BatchExitCode::inputUnreadable,
                           status == ImageFileStatus::tooLarge
                               ? input.getFullPathName() + ": " + ImageLimits::tooLargeMessage()
                               : "cannot read the photo: " + input.getFullPathName());
        if (const SxImageRgbaBytes* opened = document.getPhoto().originalImage.get())
            platform::mapLargeAllocationsSeparately(separatelyMappedBytesFor(opened->width, opened->height));
        if (status == ImageFileStatus::damaged)
            warning = "Zarnello Pro: warning: the photo is damaged, rendering what could be read of it: " +
                      input.getFullPathName();
        if (!hasVisibleEffectLayer(document.getLayers()))
            return failure(BatchExitCode::nothingRendered, "no effect layer to render");
        // A render the system cannot hold would end with the process killed; it is refused instead.
        if (const std::optional<PhotoDocument::MemoryShortage> shortage = document.fullSizeRenderShortage())
            return failure(BatchExitCode::nothingRendered, "not enough memory to render the photo at full size (" +
                                                               shortage->describe() + "): " + input.getFullPathName());
        phase.next("render");
        picture = document.renderFullSize();
        if (!picture)
            return failure(BatchExitCode::nothingRendered, "nothing was rendered from: " + input.getFullPathName());
        const OpenedPhoto& photo = document.getPhoto();
        metadata = { photo.imageResolutionX, photo.imageResolutionY, photo.imageProperties };
        phase.next("document freed");
    }

    const RenderPhases::Scope phase("encode and write");

    const NewPhotoFile result = writeNewPhotoFile(*picture, names, metadata);
    if (!result.written)
        return failure(BatchExitCode::outputNotWritten, describeWriteFailure(result.error, result.file));
    return { BatchExitCode::written, {}, result.file, warning };
}
