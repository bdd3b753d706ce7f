// Writes the resource pack from a manifest.
//   zp_pack_builder <manifest> <folder of the listed files> <output pack>

#include "PackManifest.h"
#include "ResourcePackWriter.h"

#include <iostream>

namespace
{
    juce::File argumentFile(const char* path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile(path);
    }

    bool fail(const juce::String& message)
    {
        std::cerr << "zp_pack_builder: " << message << "\n";
        return false;
    }

    bool buildPack(const juce::File& manifestFile, const juce::File& folder, const juce::File& output)
    {
        PackManifest manifest;
        juce::String error;
        if (!manifestFile.existsAsFile())
            return fail("no manifest " + manifestFile.getFullPathName());
        if (!manifest.parse(manifestFile.loadFileAsString(), error))
            return fail(manifestFile.getFileName() + ", " + error);

        ResourcePackWriter writer;
        for (const auto& entry : manifest.getEntries())
        {
            juce::MemoryBlock bytes;
            if (!folder.getChildFile(entry.file).loadFileAsData(bytes))
                return fail("cannot read " + entry.file);
            if (!writer.addItem(entry.group, entry.item, bytes))
                return fail("cannot add " + entry.group + " | " + entry.item);
        }
        return writer.writeTo(output) || fail("cannot write " + output.getFullPathName());
    }
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4)
    {
        std::cerr << "usage: zp_pack_builder <manifest> <folder of the listed files> <output pack>\n";
        return 2;
    }
    return buildPack(argumentFile(argv[1]), argumentFile(argv[2]), argumentFile(argv[3])) ? 0 : 1;
}
