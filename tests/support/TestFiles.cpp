#include "TestFiles.h"

#include <cstdlib>
#include <stdexcept>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support
{
    TemporaryFolder::TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zp-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        folder = pattern;
    }

    TemporaryFolder::~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    UnwritableFolder::UnwritableFolder(const std::filesystem::path& parent)
        : locked(geteuid() != 0), folder(locked ? (parent / "locked").string() : std::string("/proc"))
    {
        if (!locked)
            return;
        std::filesystem::create_directory(folder);
        chmod(folder.c_str(), 0500);
    }

    UnwritableFolder::~UnwritableFolder()
    {
        if (locked)
            chmod(folder.c_str(), 0700);
    }

    namespace
    {
        const std::string deepLevelName(200, 'd');
    }

    DeepFolder::DeepFolder(const std::filesystem::path& parent) : folder(parent)
    {
        levels.push_back(open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        while (folder.string().size() <= PATH_MAX)
        {
            if (mkdirat(levels.back(), deepLevelName.c_str(), 0700) != 0)
                throw std::runtime_error("cannot create a deep folder");
            levels.push_back(openat(levels.back(), deepLevelName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            folder /= deepLevelName;
        }
    }

    DeepFolder::~DeepFolder()
    {
        for (size_t level = levels.size() - 1; level > 0; --level)
        {
            close(levels[level]);
            unlinkat(levels[level - 1], deepLevelName.c_str(), AT_REMOVEDIR);
        }
        close(levels.front());
    }

    ScopedEnvironment::ScopedEnvironment(std::string variableName, const char* value) : name(std::move(variableName))
    {
        const char* old = std::getenv(name.c_str());
        hadValue = old != nullptr;
        if (hadValue)
            previous = old;

        if (value != nullptr)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

    ScopedEnvironment::~ScopedEnvironment()
    {
        if (hadValue)
            setenv(name.c_str(), previous.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
} // namespace testing_support
