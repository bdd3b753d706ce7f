#include "EmbeddedSourceWriter.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace
{
    // A C++ string literal for a name (names are plain ASCII, but escape anyway).
    std::string quoted(const std::string& text)
    {
        std::string out = "\"";
        for (const char c : text)
        {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    }

    void writeBytes(std::ostringstream& out, const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const unsigned char*>(bytes.getData());
        char hex[8];
        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            std::snprintf(hex, sizeof(hex), "%u,", static_cast<unsigned>(data[i]));
            out << hex << ((i % 24) == 23 ? "\n" : "");
        }
    }
} // namespace

void EmbeddedSourceWriter::beginTable(const std::string& tableName)
{
    tables.push_back({ tableName, {} });
}

void EmbeddedSourceWriter::addFile(const std::string& name, const juce::MemoryBlock& bytes)
{
    std::string arrayName = "file" + std::to_string(arrayCount++) + "_";
    for (const char c : name)
        arrayName += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    tables.back().files.push_back({ name, arrayName, bytes });
}

std::string EmbeddedSourceWriter::makeSource() const
{
    std::ostringstream out;
    out << "// Generated at build time by the content generator. Do not edit.\n"
           "#include \"EmbeddedData.h\"\n\n"
           "namespace\n{\n";
    for (const auto& table : tables)
        for (const auto& file : table.files)
        {
            // One spare byte keeps an empty file's array legal; sizes below exclude it.
            out << "const unsigned char " << file.arrayName << "[] = {\n";
            writeBytes(out, file.bytes);
            out << "0};\n\n";
        }
    out << "}\n\nnamespace EmbeddedData\n{\n";
    for (const auto& table : tables)
    {
        out << "const EmbeddedFile " << table.name << "[] = {\n";
        for (const auto& file : table.files)
            out << "    { " << quoted(file.name) << ", " << file.arrayName << ", " << file.bytes.getSize() << "u },\n";
        out << "    { nullptr, nullptr, 0u },\n};\n";
        out << "const size_t " << table.name << "Count = " << table.files.size() << ";\n\n";
    }
    out << "}\n";
    return out.str();
}
