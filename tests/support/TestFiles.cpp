#include "TestFiles.h"

#include <cstdlib>
#include <stdexcept>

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

    ScopedEnvironment::ScopedEnvironment(std::string variableName, const char* value)
        : name(std::move(variableName))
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
}
