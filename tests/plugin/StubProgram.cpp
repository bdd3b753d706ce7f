// Plays the program for the plug-in's tests: started with "photoshop ", it
// reads the host's request through the exchange files, inverts the selected
// pixels and writes the result as the program does on Apply. ZP_STUB_MODE picks
// what it does instead: "quit" (writes nothing), "sleep" (waits to be ended),
// "crash" (aborts), "ignore-term" (waits and ignores SIGTERM). SIGTERM ends it
// with 175, as it ends the program. ZP_STUB_LOG names a file that receives the
// recorded action text the stub was given, and "ended by SIGTERM" when it was.
// Started without the marker, "sleep" plays a separately started program that
// waits to be ended.
#include "ExchangeConversions.h"
#include "ExchangeFiles.h"
#include "HostDetection.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
    int logFile = -1;

    void endedByHost(int)
    {
        static const char line[] = "\nended by SIGTERM\n";
        if (logFile >= 0)
            (void)!::write(logFile, line, sizeof line - 1);
        _exit(175);
    }

    [[noreturn]] void waitForever()
    {
        for (;;)
            ::pause();
    }

    std::string fileText(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGTERM, endedByHost);
    const std::string mode = std::getenv("ZP_STUB_MODE") ? std::getenv("ZP_STUB_MODE") : "apply";
    if (!platform::isPluginStart(std::vector<std::string>(argv + 1, argv + argc)))
    {
        if (mode == "sleep")
            waitForever();
        return 2;
    }
    const ExchangePaths paths = ExchangePaths::forUser();
    if (!exchangeFileExists(paths.flagFile))
        return 174;
    HostRecordFile file = HostRecordFile::openForReading(paths.imageFile);
    ExchangeRequestRecord request;
    if (const char* error = readExchangeRequest(file, request))
    {
        std::fprintf(stderr, "%s\n", error);
        return 174;
    }
    removeExchangeFile(paths.imageFile);
    if (const char* log = std::getenv("ZP_STUB_LOG"))
    {
        std::ofstream(log) << (request.actionLength != 0 ? fileText(paths.actionDataFile) : std::string());
        logFile = ::open(log, O_WRONLY | O_APPEND | O_CLOEXEC);
    }
    if (mode == "quit")
        return 0;
    if (mode == "sleep")
        waitForever();
    if (mode == "crash")
        std::abort();
    if (mode == "ignore-term")
    {
        std::signal(SIGTERM, SIG_IGN);
        waitForever();
    }

    std::vector<uint8_t> argb = hostImageToArgb(request);
    for (size_t i = 0; i < argb.size(); i += 4)
        for (size_t c = 1; c < 4; ++c)
            argb[i + c] = uint8_t(255 - argb[i + c]);
    ExchangeResultRecord result;
    result.applicationName = "Zarnello Pro";
    result.actionText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist>\n  <dict>\n    <key>EffectName</key>\n"
                        "    <string>Stub</string>\n  </dict>\n</plist>\n";
    result.pixels = argbToHostImage(request, argb, hostSelectionMask(request));
    HostRecordFile out = HostRecordFile::createForWriting(paths.imageFile);
    result.write(out);
    removeExchangeFile(paths.doneFile);
    if (!out.close() || !writeExchangeFlag(paths.doneFile))
        return 1;
    return 0;
}
