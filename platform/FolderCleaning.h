#pragma once

#include <filesystem>

namespace platform
{
    // Deletes everything inside `folder` except its hidden entries (names
    // starting with "."): files, symbolic links (the links themselves; a link is
    // never followed) and sub-folders with all they hold, hidden or not. The
    // folder itself stays. An entry that cannot be deleted is left in place and
    // the rest is still deleted; a missing folder is nothing to do.
    void clearFolderKeepingHidden(const std::filesystem::path& folder);
} // namespace platform
