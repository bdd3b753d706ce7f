// The style browser's strip as a user meets it on the real program: it stays where it was
// through any number of hides and shows, its badges are whole round badges, and deleting a
// favourite takes its picture and its place among the stored favourites while the other
// favourites keep their stars.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testing_support;

namespace
{
    class PresetStripTest : public ProgramWindowTest
    {
    protected:
        // A thumbnail's top-left corner in window coordinates (its side is 76).
        static juce::Point<int> thumbnailCorner(const WindowPlace& place, int count, int slot)
        {
            const std::pair<int, int> centre = thumbnailCentre(place, count, slot);
            return { centre.first - 38, centre.second - 38 };
        }

        // The delete badge, 29 x 29 at the thumbnail's top left, and the favourite badge,
        // 23 x 23 at its top right.
        static juce::Rectangle<int> deleteBadge(const WindowPlace& place, int count, int slot)
        {
            const juce::Point<int> corner = thumbnailCorner(place, count, slot);
            return { corner.x + 3, corner.y + 2, 29, 29 };
        }
        static juce::Rectangle<int> favouriteBadge(const WindowPlace& place, int count, int slot)
        {
            const juce::Point<int> corner = thumbnailCorner(place, count, slot);
            return { corner.x + 49, corner.y + 5, 23, 23 };
        }

        // How many pixels of `a`'s box differ from those of `b`'s box of the same size by more
        // than `tolerance` in a channel, `b`'s box taken where it matches best within a pixel:
        // a row of an odd width is centred a pixel either way.
        static int differingBoxes(const Capture& a, juce::Rectangle<int> boxA, const Capture& b,
                                  juce::Rectangle<int> boxB, int tolerance)
        {
            int least = boxA.getWidth() * boxA.getHeight();
            for (int shift = -1; shift <= 1; ++shift)
            {
                int changed = 0;
                for (int dy = 0; dy < boxA.getHeight(); ++dy)
                    for (int dx = 0; dx < boxA.getWidth(); ++dx)
                    {
                        const juce::Colour p = a.at(boxA.getX() + dx, boxA.getY() + dy),
                                           q = b.at(boxB.getX() + shift + dx, boxB.getY() + dy);
                        changed += std::abs(p.getRed() - q.getRed()) > tolerance ||
                                           std::abs(p.getGreen() - q.getGreen()) > tolerance ||
                                           std::abs(p.getBlue() - q.getBlue()) > tolerance
                                       ? 1
                                       : 0;
                    }
                least = std::min(least, changed);
            }
            return least;
        }

        // The shipped presets, written into the effect-preset folder before the first start
        // (so none is installed), and their names.
        juce::StringArray writeDefaultPresets()
        {
            ResourcePack pack(ResourcePack::fileBesideExecutable());
            juce::StringArray names = defaultPresets();
            std::filesystem::create_directories(effectPresets());
            for (const juce::String& name : names)
            {
                juce::MemoryBlock bytes;
                EXPECT_TRUE(pack.readEntry("Layer_Presets", name, bytes)) << name;
                EXPECT_TRUE(fileAt(effectPresets() / name.toStdString()).replaceWithData(bytes.getData(), bytes.getSize()));
            }
            return names;
        }

        static juce::File fileAt(const std::filesystem::path& path) { return juce::File(juce::String(path.string())); }

        // Clicks the style browser's delete button, right of its save button, until the delete
        // badge in `slot` shows over its thumbnail in `shown`: that capture, settled; none if
        // it never shows.
        std::optional<Capture> showDeleteBadges(const std::string& window, const Capture& shown, int count, int slot)
        {
            const WindowPlace place = placeOf(window);
            const juce::Rectangle<int> badge = deleteBadge(place, count, slot);
            const auto badgeShown = [&](const Capture& capture)
            { return differingPixels(shown, capture, badge.reduced(10), 16) > 20; };
            if (!actUntil([&] { clickAt(window, { place.width - 34, place.height - 140 - 8 + 22 }); },
                          [&]
                          {
                              const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                              return now && badgeShown(*now);
                          }))
                return std::nullopt;
            return settledCapture(window, badgeShown);
        }

        // The program on writeGreenPhoto's photo, at rest once its strip shows `presets` thumbnails.
        void startShowing(int presets)
        {
            ASSERT_FALSE(outputOf("command -v xwd").empty()) << "xwd is missing (scripts/install-deps.sh)";
            count = presets;
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(count, program, shown));
        }

        int count = 0;
        ShownProgram program;
        std::optional<Capture> shown;
    };
} // namespace

// Tab hides the Adjust column and the style browser and shows them again; after six rounds
// the strip along the bottom is where it was, its pixels as they were.
TEST_F(PresetStripTest, HidingAndShowingThePanelsLeavesTheStripWhereItWas)
{
    ASSERT_NO_FATAL_FAILURE(startShowing(defaultPresets().size()));
    const std::string& window = program.window;
    const auto stripShown = [&]
    {
        const std::optional<Capture> capture = captureWindow(window, folder / "window.xwd");
        return capture && showsThumbnails(*capture, count);
    };

    focusByClickBesideThePhoto(window);
    for (int round = 0; round < 6; ++round)
    {
        ASSERT_TRUE(pressUntil(window, "Tab", [&] { return !stripShown(); }, std::chrono::seconds(5)))
            << "Tab hides the strip, round " << round;
        ASSERT_TRUE(pressUntil(window, "Tab", stripShown, std::chrono::seconds(5)))
            << "Tab shows the strip, round " << round;
    }

    // The browser's 140 rows at the window's bottom: its bar, the thumbnails and their names.
    const juce::Rectangle<int> strip(0, shown->height - 140, shown->width, 140);
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
            return now && differingPixels(*shown, *now, strip, 8) < strip.getWidth() * strip.getHeight() / 200;
        },
        std::chrono::seconds(20)))
        << "the strip comes to rest where it was";
    stop(program.pid);
}

// The delete button shows a round badge at each thumbnail's top left, drawn whole into its
// 29 x 29 place: the corners of that place, outside the disc, still show the thumbnail.
TEST_F(PresetStripTest, TheDeleteBadgesAreWholeRoundBadgesOverTheThumbnails)
{
    ASSERT_NO_FATAL_FAILURE(startShowing(defaultPresets().size()));
    const std::string& window = program.window;
    const std::optional<Capture> badges = showDeleteBadges(window, *shown, count, count - 1);
    ASSERT_TRUE(badges) << "the delete button never showed the badges";

    const WindowPlace place = placeOf(window);
    for (int slot = 0; slot < count; ++slot)
    {
        SCOPED_TRACE(testing::Message() << "thumbnail " << slot);
        const juce::Rectangle<int> badge = deleteBadge(place, count, slot);
        EXPECT_GT(differingPixels(*shown, *badges, badge.reduced(8), 16), 20) << "the badge shows";
        for (const auto& [dx, dy] : { std::pair { 1, 1 }, std::pair { 27, 1 }, std::pair { 1, 27 }, std::pair { 27, 27 } })
            EXPECT_EQ(differingPixels(*shown, *badges, { badge.getX() + dx, badge.getY() + dy, 1, 1 }, 8), 0)
                << "the thumbnail shows at the badge's corner " << dx << ", " << dy;
    }
    stop(program.pid);
}

// "Mine" (with a picture "Mine.JPG" beside it) and "Night Table" are the user's favourites,
// the first two thumbnails. Deleting "Mine" with the delete button's badge takes its file
// and its picture and takes it out of the favourites stored on disk at once; when the badges
// hide again, "Night Table" still shows its star.
TEST_F(PresetStripTest, DeletingAFavouriteTakesItsPictureAndItsStoredNameAndLeavesTheOtherStars)
{
    const juce::StringArray presets = writeDefaultPresets();
    ASSERT_TRUE(presets.contains("Classic.pre") && presets.contains("Night Table.pre"));
    const std::filesystem::path mine = effectPresets() / "Mine.pre", minePicture = effectPresets() / "Mine.JPG";
    std::filesystem::copy_file(effectPresets() / "Classic.pre", mine);
    {
        juce::Image picture(juce::Image::RGB, 400, 400, false);
        picture.clear(picture.getBounds(), juce::Colour(200, 0, 200));
        juce::FileOutputStream out(fileAt(minePicture));
        ASSERT_TRUE(out.openedOk() && juce::JPEGImageFormat().writeImageToStream(picture, out));
    }
    std::filesystem::create_directories(settingsFile().parent_path());
    std::ofstream(settingsFile()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                     "  <VALUE name=\"presetFavString\" val=\"Mine;Night Table;\"/>\n</PROPERTIES>\n";
    ASSERT_NO_FATAL_FAILURE(startShowing(presets.size() + 1));
    const std::string& window = program.window;
    const WindowPlace place = placeOf(window);
    // Favourites first, in file order: "Mine" in slot 0, "Night Table" in slot 1.
    const juce::Rectangle<int> starBefore = favouriteBadge(place, count, 1);
    const juce::Rectangle<int> nightBefore = deleteBadge(place, count, 1);
    ASSERT_TRUE(showDeleteBadges(window, *shown, count, 0)) << "the delete button never showed the badges";

    clickAt(window, { deleteBadge(place, count, 0).getCentreX(), deleteBadge(place, count, 0).getCentreY() });
    ASSERT_TRUE(waitUntil([&] { return !std::filesystem::exists(mine); })) << "the badge never deleted the preset";
    EXPECT_TRUE(waitUntil([&] { return !std::filesystem::exists(minePicture); }, std::chrono::seconds(10)))
        << "the picture the strip showed for it goes with it";
    EXPECT_TRUE(waitUntil([&] { return textOf(settingsFile()).find("val=\"Night Table;\"") != std::string::npos; },
                          std::chrono::seconds(10)))
        << textOf(settingsFile());

    // A click in the row beside the thumbnails hides the badges; "Night Table", now first,
    // shows its thumbnail as before the delete, its star on it.
    const std::pair<int, int> besideTheRow { 10, thumbnailCentre(place, count - 1, 0).second };
    const auto badgesHidden = [&](const Capture& capture)
    {
        return showsThumbnails(capture, count - 1) &&
               differingBoxes(*shown, nightBefore, capture, deleteBadge(place, count - 1, 0), 16) < 20;
    };
    ASSERT_TRUE(actUntil([&] { clickAt(window, besideTheRow); },
                         [&]
                         {
                             const std::optional<Capture> now = captureWindow(window, folder / "window.xwd");
                             return now && badgesHidden(*now);
                         }))
        << "the click beside the row never hid the badges";
    const std::optional<Capture> hidden = settledCapture(window, badgesHidden);
    ASSERT_TRUE(hidden);
    const juce::Rectangle<int> canvas(50, 100, shown->width / 2 - 50, shown->height - 350);
    EXPECT_LT(differingPixels(*shown, *hidden, canvas, 2), canvas.getWidth() * canvas.getHeight() / 100)
        << "the deleted preset was never applied, nor anything else";
    EXPECT_LT(differingBoxes(*shown, starBefore, *hidden, favouriteBadge(place, count - 1, 0), 16), 20)
        << "Night Table keeps its star";
    stop(program.pid);
}
