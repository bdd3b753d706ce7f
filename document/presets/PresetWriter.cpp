#include "PresetWriter.h"

#include "ReplacingFile.h"
#include "SxBounds.h"
#include "SxImageRgbaBytes.h"
#include "SxJPEGImageFormat.h"
#include "SxSmartPtr.h"

namespace
{
    // The resampling filter the picture is scaled with (see ScaleFilter).
    constexpr int pictureFilter = 3;

    SxImageRgbaBytes* filledSquare(PackedColor colour)
    {
        SxImageRgbaBytes* image = SxImageRgbaBytes::create(PresetWriter::pictureSide, PresetWriter::pictureSide);
        if (image != nullptr)
            image->fill(colour);
        return image;
    }
} // namespace

SxImageRgbaBytes* PresetWriter::makePicture(const SxImageRgbaBytes& render)
{
    auto scaled = SxRef<SxImageRgbaBytes>::adopt(filledSquare(packColor(255, 0, 0, 0)));
    auto picture = SxRef<SxImageRgbaBytes>::adopt(filledSquare(packColor(255, 127, 127, 127)));
    if (!scaled || !picture)
        return nullptr;
    if (!render.isEmpty())
    {
        const SxBounds source(0.0f, 0.0f, (float)render.width - 1.0f, (float)render.height - 1.0f);
        SxBounds box = source;
        box.fitAround(SxBounds(0.0f, 0.0f, pictureSide - 1.0f, pictureSide - 1.0f));
        scaled->drawScaled(render, source, box, pictureFilter);
    }
    picture->drawOver(*scaled);
    return picture.detach();
}

juce::MemoryBlock PresetWriter::encode(const SxPropertySet& settings, const SxImageRgbaBytes& picture)
{
    juce::MemoryOutputStream stream;
    stream.write("VER3", 4);
    stream.writeInt(0);
    stream.writeInt(0);
    settings.writePairs(stream);
    const auto pictureOffset = (int)stream.getPosition();
    SxJPEGImageFormat().writeOpaqueRgbaBytes(picture, {}, stream);
    const auto pictureLength = (int)stream.getPosition() - pictureOffset;

    // The two offsets, little-endian like every integer of the file.
    juce::MemoryOutputStream offsets;
    offsets.writeInt(pictureOffset);
    offsets.writeInt(pictureLength);
    juce::MemoryBlock bytes = stream.getMemoryBlock();
    bytes.copyFrom(offsets.getData(), 4, offsets.getDataSize());
    return bytes;
}

juce::MemoryBlock PresetWriter::encodeSettings(const SxPropertySet& settings)
{
    juce::MemoryOutputStream stream;
    stream.write("VER2", 4);
    settings.writePairs(stream);
    return stream.getMemoryBlock();
}

bool PresetWriter::saveSettingsFile(const juce::File& target, const SxPropertySet& settings)
{
    if (!target.getParentDirectory().createDirectory() || target.isDirectory())
        return false;
    const juce::MemoryBlock bytes = encodeSettings(settings);
    ReplacingFile file(target.getFullPathName().toStdString());
    return file.write(bytes.getData(), bytes.getSize()) && file.commit();
}

juce::File PresetWriter::targetFor(const juce::File& folder, const juce::String& name, PresetFiles::Kind kind)
{
    return folder.getChildFile(name + (kind == PresetFiles::Kind::layer ? ".prel" : ".pre"));
}

bool PresetWriter::save(const juce::File& folder, const juce::String& name, PresetFiles::Kind kind,
                        const SxPropertySet& settings, const SxImageRgbaBytes& render)
{
    const auto picture = SxRef<SxImageRgbaBytes>::adopt(makePicture(render));
    if (!picture || !folder.createDirectory())
        return false;
    const juce::MemoryBlock bytes = encode(settings, *picture);
    const juce::File target = targetFor(folder, name, kind);
    if (target.isDirectory())
        return false;
    ReplacingFile file(target.getFullPathName().toStdString());
    if (!file.write(bytes.getData(), bytes.getSize()) || !file.commit())
        return false;

    const auto otherKind = kind == PresetFiles::Kind::layer ? PresetFiles::Kind::effect : PresetFiles::Kind::layer;
    const juce::File other = targetFor(folder, name, otherKind);
    if (other.existsAsFile())
        other.deleteFile();
    const juce::File oldPicture = folder.getChildFile(name + ".jpg");
    if (oldPicture.existsAsFile())
        oldPicture.deleteFile();
    return true;
}
