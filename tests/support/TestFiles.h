#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support
{
    // A fresh empty folder under the system temporary folder, removed with all
    // its contents when the object goes.
    class TemporaryFolder
    {
    public:
        TemporaryFolder();
        ~TemporaryFolder();
        TemporaryFolder(const TemporaryFolder&) = delete;
        TemporaryFolder& operator=(const TemporaryFolder&) = delete;

        const std::filesystem::path& path() const { return folder; }
        std::filesystem::path operator/(const std::string& name) const { return folder / name; }

    private:
        std::filesystem::path folder;
    };

    // A folder this process cannot write into: /proc when running as root
    // (root ignores folder permissions), else a read-only folder made inside
    // `parent`, whose permissions are given back when the object goes.
    class UnwritableFolder
    {
    public:
        explicit UnwritableFolder(const std::filesystem::path& parent);
        ~UnwritableFolder();
        UnwritableFolder(const UnwritableFolder&) = delete;
        UnwritableFolder& operator=(const UnwritableFolder&) = delete;

        const std::string& path() const { return folder; }

    private:
        bool locked;
        std::string folder;
    };

    // A folder whose path is longer than the system's path limit (PATH_MAX),
    // made inside `parent` one level at a time and removed when the object goes.
    class DeepFolder
    {
    public:
        explicit DeepFolder(const std::filesystem::path& parent);
        ~DeepFolder();
        DeepFolder(const DeepFolder&) = delete;
        DeepFolder& operator=(const DeepFolder&) = delete;

        const std::filesystem::path& path() const { return folder; }

    private:
        std::filesystem::path folder;
        // The parent and every level made in it, opened.
        std::vector<int> levels;
    };

    // Sets an environment variable (or unsets it, for nullptr) for the lifetime
    // of the object and restores the previous value afterwards.
    class ScopedEnvironment
    {
    public:
        ScopedEnvironment(std::string name, const char* value);
        ~ScopedEnvironment();
        ScopedEnvironment(const ScopedEnvironment&) = delete;
        ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    private:
        std::string name;
        bool hadValue;
        std::string previous;
    };
} // namespace testing_support
