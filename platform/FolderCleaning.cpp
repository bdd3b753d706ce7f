#include "FolderCleaning.h"

#include <system_error>

namespace platform
{
    namespace
    {
        // Removes the entry and, for a real folder, everything below it first;
        // failures leave that entry and go on with the others.
        void removeTree(const std::filesystem::path& entry)
        {
            std::error_code error;
            if (std::filesystem::symlink_status(entry, error).type() == std::filesystem::file_type::directory)
                for (const auto& child : std::filesystem::directory_iterator(entry, error))
                    removeTree(child.path());
            std::filesystem::remove(entry, error);
        }
    } // namespace

    void clearFolderKeepingHidden(const std::filesystem::path& folder)
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().filename().string().rfind('.', 0) != 0)
                removeTree(entry.path());
    }
} // namespace platform
