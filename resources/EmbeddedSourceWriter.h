#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Collects named files into tables and writes them as C++ source that defines
// those tables (see imaging/EmbeddedData.h) with the bytes as constant arrays.
class EmbeddedSourceWriter
{
public:
    // Starts a table; the files added next belong to it.
    void beginTable(const std::string& tableName);
    void addFile(const std::string& name, const juce::MemoryBlock& bytes);

    // The whole source text, identical for identical input.
    std::string makeSource() const;

private:
    struct File
    {
        std::string name;
        std::string arrayName;
        juce::MemoryBlock bytes;
    };
    struct Table
    {
        std::string name;
        std::vector<File> files;
    };

    std::vector<Table> tables;
    int arrayCount = 0;
};
