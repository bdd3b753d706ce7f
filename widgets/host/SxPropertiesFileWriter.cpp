/*
 * Turns name/value pairs into a PROPERTIES XML document and swaps it in for the target file;
 * saving a whole properties object runs the same writer under that object's lock.
 */
#include "SxPropertiesFileWriter.h"

#include "ReplacingFile.h"
#include "SafeXml.h"

namespace sx
{
    bool writePropertiesFile(const juce::StringPairArray& values, const juce::File& target)
    {
        juce::XmlElement document("PROPERTIES");
        for (int i = 0; i < values.size(); ++i)
        {
            auto* entry = document.createNewChildElement("VALUE");
            entry->setAttribute("name", values.getAllKeys()[i]);
            const auto& value = values.getAllValues()[i];
            // A value that parses as XML becomes a child of its VALUE entry; other text goes into
            // the val attribute.
            if (auto nested = SafeXml::parse(value))
                entry->addChildElement(nested.release());
            else
                entry->setAttribute("val", value);
        }

        const auto text = document.toString();
        if (!target.getParentDirectory().createDirectory())
            return false;
        ReplacingFile file(target.getFullPathName().toStdString());
        const auto* bytes = text.toRawUTF8();
        // The chain stops at the first failure, so commit is reached only after a complete write.
        return file.isOpen() && file.write(bytes, text.getNumBytesAsUTF8()) && file.commit();
    }

    bool savePropertiesFile(juce::PropertiesFile& file)
    {
        const juce::ScopedLock lock(file.getLock());
        if (!writePropertiesFile(file.getAllProperties(), file.getFile()))
            return false;
        // Cleared only after success, so a failed save leaves the file still marked for saving.
        file.setNeedsToBeSaved(false);
        return true;
    }
} // namespace sx
