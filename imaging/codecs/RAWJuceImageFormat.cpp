/*
 * Reads and writes pictures as a 15-byte header followed by the bitmap's own rows, with no
 * compression or conversion of pixel order. Reader and writer both move whole line strides, so
 * they agree only while an image of a given width and format gets the same stride on both sides.
 */
#include "RAWJuceImageFormat.h"

#include "ImageCodecSupport.h"

namespace juce
{
    String RAWJuceImageFormat::getFormatName()
    {
        return "VXA";
    }

    // Uses up the bytes it tests, so the stream must be back at the start before decodeImage,
    // which skips them itself.
    bool RAWJuceImageFormat::canUnderstand(InputStream& input)
    {
        char magic[3];
        return input.read(magic, 3) == 3 && magic[0] == 'V' && magic[1] == 'X' && magic[2] == 'A';
    }

    bool RAWJuceImageFormat::usesFileExtension(const File& file)
    {
        return file.hasFileExtension("vxa");
    }

    Image RAWJuceImageFormat::decodeImage(InputStream& input)
    {
        input.skipNextBytes(3);
        const int width = input.readInt();
        const int height = input.readInt();
        const int alphaFlag = input.readInt();

        Image image = ImageCodecSupport::createImage(alphaFlag != 0 ? Image::ARGB : Image::RGB, width, height, true);
        if (image.isNull())
            return {};

        // A short file keeps the rows it holds; the rest stays cleared.
        int64 bytesRead = 0;
        {
            const Image::BitmapData pixels(image, Image::BitmapData::readWrite);
            for (int y = 0; y < height; ++y)
            {
                // The stride includes the row's padding: an RGB row 5 pixels wide takes 16 bytes,
                // not 15.
                const int count = input.read(pixels.getLinePointer(y), pixels.lineStride);
                bytesRead += jmax(0, count);
                if (count < pixels.lineStride)
                    break;
            }
        }
        // A header with no pixel data after it gives a null image instead of a blank one.
        return bytesRead > 0 ? image : Image();
    }

    bool RAWJuceImageFormat::writeImageToStream(const Image& image, OutputStream& output)
    {
        if (image.isNull())
            return false;

        // Single-channel pixels are stored with alpha, so that they read back.
        const Image source = image.getFormat() == Image::SingleChannel ? image.convertedToFormat(Image::ARGB) : image;
        // The chain stops at the first failed write, leaving a partial header in the stream.
        const bool written = output.writeByte('V') && output.writeByte('X') && output.writeByte('A')
                             && output.writeInt(source.getWidth()) && output.writeInt(source.getHeight())
                             && output.writeInt(source.getFormat() == Image::RGB ? 0 : 1);
        if (!written)
            return false;

        const Image::BitmapData pixels(source, Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
            if (!output.write(pixels.getLinePointer(y), static_cast<size_t>(pixels.lineStride)))
                return false;
        return true;
    }
}
