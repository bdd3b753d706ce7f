#include "SingleInstance.h"
#include "MessageInbox.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using platform::SingleInstance;
using Role = SingleInstance::Role;

namespace
{
    mode_t modeOf(const std::filesystem::path& path)
    {
        struct stat status
        {
        };
        ::lstat(path.c_str(), &status);
        return status.st_mode & 0777;
    }

    // Sends a raw header announcing `announced` bytes and then `sent` bytes;
    // true when an acknowledgement came back.
    bool sendRaw(const std::filesystem::path& folder, uint32_t announced, size_t sent)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, (folder / "instance.sock").c_str());
        bool acknowledged = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        {
            const uint8_t header[4] = { uint8_t(announced), uint8_t(announced >> 8), uint8_t(announced >> 16),
                                        uint8_t(announced >> 24) };
            const std::string body(sent, 'x');
            (void)!::send(fd, header, 4, MSG_NOSIGNAL);
            (void)!::send(fd, body.data(), body.size(), MSG_NOSIGNAL);
            char answer = 0;
            acknowledged = ::recv(fd, &answer, 1, 0) == 1 && answer == 'k';
        }
        ::close(fd);
        return acknowledged;
    }
} // namespace

TEST(SingleInstance, ASecondLaunchHandsItsMessageToTheFirst)
{
    testing_support::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary / "instance";
    testing_support::MessageInbox inbox;
    SingleInstance first(folder);
    ASSERT_EQ(first.start("", inbox.handler()), Role::first);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "instance.sock"), 0600u);

    SingleInstance second(folder);
    EXPECT_EQ(second.start("/home/me/photo one.jpg", nullptr), Role::forwarded);
    ASSERT_TRUE(inbox.waitFor(1));
    EXPECT_EQ(inbox.taken(), std::vector<std::string> { "/home/me/photo one.jpg" });

    EXPECT_TRUE(sendRaw(folder, 3, 3));
    // A message over 64 KiB is refused, and so is one that never arrives whole.
    EXPECT_FALSE(sendRaw(folder, 65 * 1024, 65 * 1024));
    EXPECT_FALSE(sendRaw(folder, 10, 4));
    ASSERT_TRUE(inbox.waitFor(2));
    EXPECT_EQ(inbox.taken().size(), 2u);
}

TEST(SingleInstance, APeerOfAnotherUserIsRefused)
{
    testing_support::TemporaryFolder temporary;
    testing_support::MessageInbox inbox;
    SingleInstance first(temporary / "instance", ::getuid() + 1);
    ASSERT_EQ(first.start("", inbox.handler()), Role::first);
    SingleInstance second(temporary / "instance");
    EXPECT_EQ(second.start("photo.jpg", nullptr, std::chrono::milliseconds(500)), Role::alone);
    EXPECT_TRUE(inbox.taken().empty());
}

TEST(SingleInstance, AFolderThatIsALinkOrOpenToOthersIsNotUsed)
{
    testing_support::TemporaryFolder temporary;
    const std::filesystem::path real = temporary / "real";
    std::filesystem::create_directory(real);
    ::chmod(real.c_str(), 0700);
    std::filesystem::create_directory_symlink(real, temporary / "link");
    EXPECT_EQ(SingleInstance(temporary / "link").start("", nullptr), Role::alone);

    const std::filesystem::path open = temporary / "open";
    std::filesystem::create_directory(open);
    ::chmod(open.c_str(), 0755);
    EXPECT_EQ(SingleInstance(open).start("", nullptr), Role::alone);
    EXPECT_FALSE(std::filesystem::exists(open / "instance.lock"));
}

TEST(SingleInstance, TheDefaultFolderIsPerUser)
{
    testing_support::ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/1234");
    EXPECT_EQ(SingleInstance::defaultFolder(), "/run/user/1234/zarnello-pro");
    testing_support::ScopedEnvironment none("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(SingleInstance::defaultFolder().filename(), "zarnello-pro-" + std::to_string(::getuid()));
}
