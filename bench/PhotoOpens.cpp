// Resident memory over many photo opens: the program's own application object
// and window, in a home of its own, open the given photos one after another
// (alternating when there are several) through the main component's
// openImage, where the open dialog's, a drop's and a second start's photo
// arrive, each once the window is quiet again after the last (no render, no
// deferred work, nothing moving). After 1, 20, 100, 200 and 500 opens and after
// the last it prints the resident memory (VmRSS, with its anonymous and shared
// parts) and the bytes the allocator has handed out and not had back (what the
// program's objects hold; the rest of the anonymous part is free memory the
// allocator keeps), and with --trim also the resident memory once the allocator
// has given its free memory back (malloc_trim). Run with MALLOC_ARENA_MAX=2 to
// see how much of the growth is the free memory of the threads' own arenas.
// Without photos it writes two generated JPEG photos of 4000 x 3000 and
// 3000 x 2000 and alternates them.
// Needs a display. Usage:
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench_PhotoOpens [--trim] [opens (500)] [photo ...]
#include "BenchSupport.h"

#include "EaseComponentAnimator.h"
#include "GenericAppComponent.h"
#include "ProgramEntry.h"
#include "ZarnelloApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <malloc.h>
#include <sys/stat.h>

namespace
{
    struct Options
    {
        int opens = 500;
        bool trim = false;
        juce::Array<juce::File> photos;
    };

    Options options;
    const std::set<int> checkpoints { 1, 20, 100, 200, 500 };

    // A photo-like JPEG picture of that size.
    bool writePhoto(const juce::File& file, int width, int height)
    {
        const SxRef<SxImageRgbaBytes> pixels = bench::makePhoto(width, height);
        juce::Image image(juce::Image::RGB, width, height, false);
        {
            const juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < height; ++y)
            {
                const uint8_t* in = pixels->getRow(y);
                for (int x = 0; x < width; ++x, in += 4)
                    out.setPixelColour(x, y, juce::Colour(in[1], in[2], in[3]));
            }
        }
        juce::FileOutputStream stream(file);
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality(0.9f);
        return stream.openedOk() && jpeg.writeImageToStream(image, stream);
    }

    // A line of /proc/self/status in megabytes ("VmRSS", "RssAnon", ...); 0 when missing.
    double statusMB(const char* field)
    {
        const juce::StringArray lines =
            juce::StringArray::fromLines(juce::File("/proc/self/status").loadFileAsString());
        for (const juce::String& line : lines)
            if (line.upToFirstOccurrenceOf(":", false, false) == field)
                return line.fromFirstOccurrenceOf(":", false, false).getDoubleValue() / 1024.0;
        return 0;
    }

    // Opens the photos in turn, each once the window is quiet after the last.
    class OpenDriver : private juce::Timer
    {
    public:
        explicit OpenDriver(GenericAppComponent& program) : component(&program) { startTimer(10); }
        ~OpenDriver() override { stopTimer(); }

    private:
        bool quiet() const
        {
            return !*settling && !component->isRenderInProgress() && component->getTimers().runningIds().empty() &&
                   EaseComponentAnimator::animatingInProcess() == 0 &&
                   juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
        }

        void timerCallback() override
        {
            if (component == nullptr)
            {
                finish(3);
                return;
            }
            if (!quiet())
                return;
            if (opened > 0 && (checkpoints.count(opened) > 0 || opened == options.opens))
                report();
            if (opened == options.opens)
            {
                finish(0);
                return;
            }
            component->openImage(options.photos[opened % options.photos.size()], false);
            ++opened;
            *settling = true;
            juce::MessageManager::callAsync([flag = settling] { *flag = false; });
        }

        void report() const
        {
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            // What the program's objects hold: the allocator's blocks in use, from its heaps and mapped alone.
            const struct mallinfo2 heap = mallinfo2();
            const double inUseMB = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
            std::printf("%4d opens: VmRSS %4.0f MB (anonymous %4.0f, shared %3.0f), allocated %4.0f MB", opened,
                        statusMB("VmRSS"), statusMB("RssAnon"), statusMB("RssShmem"), inUseMB);
            if (options.trim)
            {
                malloc_trim(0);
                std::printf(", after malloc_trim %4.0f MB", statusMB("VmRSS"));
            }
            std::printf("   (%.0f s)\n", seconds);
        }

        void finish(int exitCode)
        {
            stopTimer();
            std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
            if (auto* application = juce::JUCEApplicationBase::getInstance())
            {
                application->setApplicationReturnValue(exitCode);
                application->quit();
            }
        }

        using Clock = std::chrono::steady_clock;
        juce::Component::SafePointer<GenericAppComponent> component;
        const Clock::time_point start = Clock::now();
        // Cleared by a message posted after each open, once the open's own messages were handled.
        std::shared_ptr<bool> settling = std::make_shared<bool>(false);
        int opened = 0;
    };

    class BenchApp : public ZarnelloApp
    {
    public:
        void initialise(const juce::String& commandLine) override
        {
            ZarnelloApp::initialise(commandLine);
            if (getMainComponent() == nullptr)
                return;
            // After the component's own start-up messages.
            juce::MessageManager::callAsync(
                [this]
                {
                    if (GenericAppComponent* component = getMainComponent())
                        driver = std::make_unique<OpenDriver>(*component);
                });
        }

        void shutdown() override
        {
            driver.reset();
            ZarnelloApp::shutdown();
        }

    private:
        std::unique_ptr<OpenDriver> driver;
    };

    juce::JUCEApplicationBase* createBenchApp()
    {
        return new BenchApp();
    }

    void setHome(const juce::File& home)
    {
        const auto set = [](const char* name, const juce::File& folder)
        {
            folder.createDirectory();
            setenv(name, folder.getFullPathName().toRawUTF8(), 1);
        };
        set("HOME", home);
        set("XDG_CONFIG_HOME", home.getChildFile(".config"));
        set("XDG_DATA_HOME", home.getChildFile(".local/share"));
        set("XDG_CACHE_HOME", home.getChildFile(".cache"));
        set("XDG_RUNTIME_DIR", home.getChildFile("run"));
        chmod(home.getChildFile("run").getFullPathName().toRawUTF8(), 0700);
    }
} // namespace

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--trim") == 0)
            options.trim = true;
        else if (const juce::String argument(argv[i]); argument.containsOnly("0123456789"))
            options.opens = std::max(1, argument.getIntValue());
        else
            options.photos.add(juce::File::getCurrentWorkingDirectory().getChildFile(argument));
    }
    const juce::TemporaryFile home;
    setHome(home.getFile());
    if (options.photos.isEmpty())
    {
        const juce::File folder = home.getFile().getChildFile("photos");
        folder.createDirectory();
        for (const auto& [width, height] : { std::pair { 4000, 3000 }, std::pair { 3000, 2000 } })
        {
            const juce::File photo = folder.getChildFile(juce::String(width) + "x" + juce::String(height) + ".jpg");
            if (!writePhoto(photo, width, height))
            {
                std::fprintf(stderr, "cannot write %s\n", photo.getFullPathName().toRawUTF8());
                return 1;
            }
            options.photos.add(photo);
        }
    }
    for (const juce::File& photo : options.photos)
        std::printf("photo %s\n", photo.getFullPathName().toRawUTF8());
    char* programArguments[] = { argv[0], nullptr };
    const int exitCode = runProgram(1, programArguments, &createBenchApp);
    home.getFile().deleteRecursively();
    return exitCode;
}
