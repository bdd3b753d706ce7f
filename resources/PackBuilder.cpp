// Writes the resource pack from a manifest and any further manifests, whose
// items follow in order; every listed file lies in the one folder.
//   zp_pack_builder <manifest> <folder of the listed files> <output pack> [<further manifest>...]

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

    bool addManifest(ResourcePackWriter& writer, const juce::File& manifestFile, const juce::File& folder)
    {
        PackManifest manifest;
        juce::String error;
        if (!manifestFile.existsAsFile())
            return fail("no manifest " + manifestFile.getFullPathName());
        if (!manifest.parse(manifestFile.loadFileAsString(), error))
            return fail(manifestFile.getFileName() + ", " + error);

        for (const auto& entry : manifest.getEntries())
        {
            juce::MemoryBlock bytes;
            if (!folder.getChildFile(entry.file).loadFileAsData(bytes))
                return fail("cannot read " + entry.file);
            if (!writer.addItem(entry.group, entry.item, bytes))
                return fail("cannot add " + entry.group + " | " + entry.item);
        }
        return true;
    }
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4)
    {
        std::cerr << "usage: zp_pack_builder <manifest> <folder of the listed files> <output pack> "
                     "[<further manifest>...]\n";
        return 2;
    }
    const juce::File folder = argumentFile(argv[2]);
    const juce::File output = argumentFile(argv[3]);
    ResourcePackWriter writer;
    if (!addManifest(writer, argumentFile(argv[1]), folder))
        return 1;
    for (int i = 4; i < argc; ++i)
        if (!addManifest(writer, argumentFile(argv[i]), folder))
            return 1;
    return (writer.writeTo(output) || fail("cannot write " + output.getFullPathName())) ? 0 : 1;
}
