#include "ExchangeFiles.h"

#include "Folders.h"
#include "HostRecordFile.h"

#include <sys/stat.h>
#include <unistd.h>

ExchangePaths ExchangePaths::in(const std::filesystem::path& folder)
{
    return { folder, folder / ".VoskImg.dat", folder / ".VoskFlag.dat", folder / ".VoskData.dat",
             folder / ".VoskActionData.dat" };
}

ExchangePaths ExchangePaths::forUser()
{
    return in(platform::localApplicationDataFolder());
}

bool ensureExchangeFolder(const ExchangePaths& paths)
{
    std::error_code error;
    if (std::filesystem::is_directory(paths.folder, error))
        return true;
    const std::filesystem::path parent = paths.folder.parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, error))
        std::filesystem::create_directories(parent, error);
    return ::mkdir(paths.folder.c_str(), 0700) == 0 || std::filesystem::is_directory(paths.folder, error);
}

bool writeExchangeFlag(const std::filesystem::path& path)
{
    HostRecordFile file = HostRecordFile::createForWriting(path);
    file.writeInt32(32);
    return file.close();
}

bool exchangeFileExists(const std::filesystem::path& path)
{
    struct stat status
    {
    };
    return ::lstat(path.c_str(), &status) == 0;
}

bool removeExchangeFile(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0 || !exchangeFileExists(path);
}
