// Makes the default presets: every look rendered over the sample photo and
// written with the program's preset writer, and the lines that put them into
// the resource pack's "Layer_Presets" group. It renders with the pack beside
// it, which holds everything but the presets.
//   zp_preset_generator <sample photo> <output folder>
// writes <output folder>/presets/<look>.pre and <output folder>/preset-manifest.txt.

#include "DefaultLooks.h"
#include "EffectCategories.h"
#include "PhotoDocument.h"
#include "PresetRendering.h"
#include "PresetWriter.h"
#include "ProductDefinition.h"
#include "ReplacingFile.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    juce::File argumentFile(const char* path)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile(path);
    }

    bool fail(const juce::String& message)
    {
        std::cerr << "zp_preset_generator: " << message << "\n";
        return false;
    }

    bool writePreset(PhotoDocument& document, const DefaultLooks::Look& look, const juce::File& folder)
    {
        const SxPropertySet settings = DefaultLooks::makeSettings(look, document);
        const SxRef<SxImageRgbaBytes> render = renderPresetOver(document, settings);
        if (!render)
            return fail(juce::String("nothing rendered for ") + look.name);
        return PresetWriter::save(folder, look.name, PresetFiles::Kind::effect, settings, *render) ||
               fail("cannot write " + folder.getChildFile(juce::String(look.name) + ".pre").getFullPathName());
    }

    bool writeManifest(const juce::File& target, const juce::String& text)
    {
        ReplacingFile file(target.getFullPathName().toStdString());
        const std::string bytes = text.toStdString();
        return (file.write(bytes.data(), bytes.size()) && file.commit()) ||
               fail("cannot write " + target.getFullPathName());
    }

    bool generate(const juce::File& photo, const juce::File& output)
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        PhotoDocument document(effects);
        if (!document.openImage(photo))
            return fail("cannot read the sample photo " + photo.getFullPathName());

        const juce::File folder = output.getChildFile("presets");
        juce::String manifest = "# The default presets, made by zp_preset_generator.\n";
        for (const DefaultLooks::Look& look : DefaultLooks::all())
        {
            if (!writePreset(document, look, folder))
                return false;
            const juce::String file = juce::String(look.name) + ".pre";
            manifest << "Layer_Presets | " << file << " | presets/" << file << "\n";
        }
        return writeManifest(output.getChildFile("preset-manifest.txt"), manifest);
    }
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: zp_preset_generator <sample photo> <output folder>\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;
    return generate(argumentFile(argv[1]), argumentFile(argv[2])) ? 0 : 1;
}
