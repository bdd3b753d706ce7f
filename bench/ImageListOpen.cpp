// Opening a pop-up image list: how soon the sliding panel paints its first
// frame after the click, the longest message-thread callback while the
// thumbnails fill in, and when the last thumbnail is shown, for the largest
// product group and a generated 100-item group, with a cold and a warm
// picture cache. Runs under a display (Xvfb) in the kit's fake host window.
//
// Each callback is timed by the benchmark's own dispatch loop, in wall time
// and in the message thread's CPU time: on a shared machine the thread is
// often preempted inside a callback, which the CPU time does not count. The
// click's own handling (building the cells) is given apart.

#include "FakeHost.h"
#include "GenericImageList.h"
#include "GuiHarness.h"
#include "MessageThreadSlices.h"
#include "SxKitImages.h"
#include "SxMainLookAndFeel.h"
#include "SxNamedImageCache.h"

#include <cstdio>
#include <map>

namespace
{
    using bench::Clock;
    using bench::msSince;
    using bench::Span;

    const char* const generatedGroup = "Bench_Generated";
    constexpr int generatedItems = 100;

    // The program's pictures, plus a group of generated PNG thumbnails that are
    // decoded on every request, as pack items are.
    class BenchImages : public SxKitImages
    {
    public:
        explicit BenchImages(SxKitImages& program) : program(program)
        {
            juce::PNGImageFormat png;
            for (int i = 0; i < generatedItems; ++i)
            {
                juce::Image image(juce::Image::ARGB, 200, 200, true);
                juce::Graphics g(image);
                juce::Random random(i);
                g.fillAll(juce::Colour::fromHSV(i / float(generatedItems), 0.6f, 0.8f, 1.0f));
                for (int k = 0; k < 40; ++k)
                {
                    g.setColour(juce::Colour(random.nextInt()).withAlpha(0.7f));
                    g.fillEllipse(random.nextFloat() * 180, random.nextFloat() * 180, 20 + random.nextFloat() * 60,
                                  20 + random.nextFloat() * 60);
                }
                juce::MemoryOutputStream out(encoded[juce::String(i + 1)], false);
                png.writeImageToStream(image, out);
            }
        }

        juce::Image getUIImage(const juce::String& name) override { return program.getUIImage(name); }
        juce::Image getProductIcon() override { return program.getProductIcon(); }
        juce::StringArray getPackItemNames(const juce::String& group, bool withExtension) override
        {
            if (group != generatedGroup)
                return program.getPackItemNames(group, withExtension);
            juce::StringArray names;
            for (int i = 0; i < generatedItems; ++i)
                names.add(juce::String(i + 1) + (withExtension ? ".png" : ""));
            return names;
        }
        juce::Image getPackImage(const juce::String& group, const juce::String& item) override
        {
            if (group != generatedGroup)
                return program.getPackImage(group, item);
            const auto found = encoded.find(item.upToLastOccurrenceOf(".", false, false));
            return found != encoded.end()
                       ? juce::ImageFileFormat::loadFrom(found->second.getData(), found->second.getSize())
                       : juce::Image();
        }

    private:
        SxKitImages& program;
        std::map<juce::String, juce::MemoryBlock> encoded;
    };

    // Notes when the panel first paints, and how many thumbnails were shown then.
    struct PaintProbe : public juce::Component
    {
        PaintProbe(const GenericImageList& owner, Clock::time_point clickTime) : list(owner), click(clickTime)
        {
            setInterceptsMouseClicks(false, false);
        }
        void paint(juce::Graphics&) override
        {
            if (firstFrameMs >= 0)
                return;
            firstFrameMs = msSince(click);
            for (const auto* cell : list.getCells())
                shownInFirstFrame += cell->getNormalImage().isValid() ? 1 : 0;
        }

        const GenericImageList& list;
        const Clock::time_point click;
        double firstFrameMs = -1;
        int shownInFirstFrame = 0;
    };

    struct Figures
    {
        double firstFrameMs = -1, allShownMs = -1;
        Span click, longestCallback;
        int cells = 0, shownInFirstFrame = 0;
    };

    // Clicks the list's main button and follows the message loop for 600 ms.
    Figures openAndWatch(GenericImageList& list, std::vector<juce::Image>* keepPictures)
    {
        Figures figures;
        const auto click = Clock::now();
        figures.click = Span::of([&] { list.toggleOpen(); });
        PaintProbe probe(list, click);
        list.getPanel()->addAndMakeVisible(probe);
        probe.setBounds(list.getPanel()->getLocalBounds());

        while (msSince(click) < 600)
        {
            bench::dispatchTimed(figures.longestCallback);
            if (figures.allShownMs < 0 && list.allPicturesShown())
                figures.allShownMs = msSince(click);
        }
        figures.firstFrameMs = probe.firstFrameMs;
        figures.shownInFirstFrame = probe.shownInFirstFrame;
        figures.cells = static_cast<int>(list.getCells().size());
        if (keepPictures != nullptr)
            for (const auto* cell : list.getCells())
                keepPictures->push_back(cell->getNormalImage());
        list.getPanel()->removeChildComponent(&probe);
        list.close();
        testing_support::pumpFor(700);
        return figures;
    }

    void print(const char* group, const char* cache, const Figures& f)
    {
        std::printf("%-24s %-4s cells %3d  click %5.1f ms (cpu %5.1f)  first frame %6.1f ms  all shown %6.1f ms  "
                    "shown in first frame %3d  longest callback %5.1f ms (cpu %5.1f)\n",
                    group, cache, f.cells, f.click.wallMs, f.click.cpuMs, f.firstFrameMs, f.allShownMs,
                    f.shownInFirstFrame, f.longestCallback.wallMs, f.longestCallback.cpuMs);
    }

    void run(testing_support::FakeHost& host, const char* group)
    {
        std::vector<juce::Image> held;
        for (const bool warm : { false, true })
        {
            if (!warm)
                SxNamedImageCache::getInstance().releaseUnused();
            GenericImageList list;
            host.effectColumn.addAndMakeVisible(list);
            list.setBounds(20, 60, 90, 90);
            list.setImageGroup(group);
            list.columns = 3;
            list.popUp = true;
            list.lazyCells = true;
            list.rebuild();
            print(group, warm ? "warm" : "cold", openAndWatch(list, warm ? nullptr : &held));
            host.effectColumn.removeChildComponent(&list);
        }
    }
} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::actAsStandaloneApplication();
    juce::ScopedJuceInitialiser_GUI juce;
    SxMainLookAndFeelScope lookAndFeel;
    BenchImages images(SxKitImages::get());
    SxKitImages::set(&images);
    {
        testing_support::FakeHost host;
        host.effectColumn.setBounds(testing_support::FakeHost::mainWidth - 256, 0, 256,
                                    testing_support::FakeHost::mainHeight);
        testing_support::TestWindow window(host.mainComponent);
        testing_support::pumpFor(300);
        run(host, "Thumbnail_Puzzle_Cutout");
        run(host, generatedGroup);
    }
    SxKitImages::set(nullptr);
    return 0;
}
