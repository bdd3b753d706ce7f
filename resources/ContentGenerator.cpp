// Draws the program's built-in content and writes it as C++ source holding the
// embedded tables, and the images of the resource pack beside it, with a
// contact sheet of the UI image table ("ui-images.png") for people to look over.
//   zp_content_generator <icon font file> <output .cpp>

#include "Artwork.h"
#include "BorderShapes.h"
#include "CanvasArtwork.h"
#include "ContactSheet.h"
#include "EmbeddedSourceWriter.h"
#include "KitArtwork.h"
#include "LayerArtwork.h"
#include "PaperTextures.h"
#include "ShapeSheets.h"
#include "ShapeSilhouettes.h"
#include "TextToolArtwork.h"
#include "TileShapes.h"
#include "ToolArtwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
    // One glyph image to draw. The name becomes both the entry's name in the embedded table and
    // its caption on the contact sheet, and the size is in image pixels.
    struct UIImage
    {
        const char* name;
        juce::juce_wchar glyph;
        int width;
        int height;
        // Counts only while dark is false, because drawEverything looks at dark first. A row with
        // both set would be drawn dark and without a plate.
        bool active;
        // Drawn dark, for a button on a light ground.
        bool dark = false;
    };

    // Tab buttons are shown at half the image size; tool buttons are 50 x 27 and
    // the small option buttons 24 x 24. Glyphs are code points of the icon font.
    const UIImage uiImages[] = {
        { "icon_Mtab_adjust", 0xf1de, 100, 54, false },
        { "icon_Mtab_adjust_active", 0xf1de, 100, 54, true },
        { "icon_Mtab_selection", 0xf245, 50, 27, false },
        { "icon_Mtab_selection_active", 0xf245, 50, 27, true },
        { "icon_Mtab_selection_image", 0xf047, 50, 27, false },
        { "icon_Mtab_selection_image_active", 0xf047, 50, 27, true },
        { "icon_Mtab_add-tile", 0xf0fe, 100, 54, false },
        { "icon_Mtab_add-tile_active", 0xf0fe, 100, 54, true },
        { "icon_tool_light", 0xf0eb, 50, 27, false },
        { "icon_tool_light_active", 0xf0eb, 50, 27, true },
        { "tool_reset", 0xf0e2, 76, 42, false },
        { "tool_reset-hover", 0xf0e2, 76, 42, true },
        { "icon_Mtab_add-photo", 0xf03e, 24, 24, false },
        { "icon_Mtab_add-photo_active", 0xf03e, 24, 24, true },
        { "icon_Mtab_clear-photo", 0xf12d, 24, 24, false },
        { "icon_Mtab_clear-photo-active", 0xf12d, 24, 24, true },
        { "icon_Mtab_reset", 0xf0e2, 24, 24, false },
        { "icon_Mtab_reset_active", 0xf0e2, 24, 24, true },
        { "icon_Mtab_unlock", 0xf09c, 24, 24, false },
        { "icon_Mtab_lock", 0xf023, 24, 24, false },
        // The tile panels' stacking, copying and grid buttons, and the jigsaw's invert button.
        { "icon_Mtab_to-front", 0xf102, 24, 24, false },
        { "icon_Mtab_to-front_active", 0xf102, 24, 24, true },
        { "icon_Mtab_to-back", 0xf103, 24, 24, false },
        { "icon_Mtab_to-back_active", 0xf103, 24, 24, true },
        { "icon_Mtab_duplicate", 0xf0c5, 24, 24, false },
        { "icon_Mtab_duplicate_active", 0xf0c5, 24, 24, true },
        { "icon_tab_grid", 0xf00a, 24, 24, false },
        { "icon_tab_grid_active", 0xf00a, 24, 24, true },
        { "icon_Mtab_invert", 0xf042, 24, 24, false },
        { "icon_Mtab_invert_active", 0xf042, 24, 24, true },
        { "tool_info", 0xf05a, 40, 40, false },
        // The top bar's buttons, the Adjust panel's randomise button and the
        // arrows that slide the Adjust column.
        { "tool_get-photo", 0xf07c, 40, 40, false },
        { "tool_save", 0xf0c7, 40, 40, false },
        { "tool_crop", 0xf125, 40, 40, false },
        { "tool_zoom-in", 0xf00e, 40, 40, false },
        { "tool_zoom-out", 0xf010, 40, 40, false },
        { "tool_undo", 0xf0e2, 40, 40, false },
        { "tool_redo", 0xf01e, 40, 40, false },
        { "tool_products", 0xf07a, 40, 40, false },
        { "tool_original", 0xf06e, 40, 40, false },
        { "tool_randomize", 0xf074, 40, 40, false },
        { "tool_news", 0xf1ea, 40, 40, false },
        { "tool_random-style_light", 0xf074, 60, 60, false },
        { "tool_random-style-hover_light", 0xf074, 60, 60, true },
        { "tool_random-style-hover", 0xf074, 60, 60, true },
        { "ui_arrow-left", 0xf104, 82, 60, false },
        { "ui_arrow-right", 0xf105, 82, 60, false },
        // The info wizard's page arrows, pressed.
        { "ui_arrow-left_down", 0xf104, 82, 60, true },
        { "ui_arrow-right_down", 0xf105, 82, 60, true },
        // The style browser: its buttons (the save and delete buttons on its
        // light bar), its slide arrows and the badges of its thumbnails.
        { "tool_save-preset", 0xf0c7, 44, 44, false, true },
        { "tool_save-preset-down", 0xf0c7, 44, 44, true },
        { "tool_delete-preset", 0xf1f8, 44, 44, false, true },
        { "tool_delete-preset-down", 0xf1f8, 44, 44, true },
        { "tool_random-style", 0xf074, 44, 44, false },
        { "tool_random-style-down", 0xf074, 44, 44, true },
        { "ui_arrow_down_grey", 0xf107, 41, 30, false },
        { "ui_arrow-down", 0xf107, 41, 30, true },
        { "ui_arrow-up", 0xf106, 41, 30, false },
        { "butn_favorite", 0xf006, 23, 23, false },
        { "butn_favorite_active", 0xf005, 23, 23, true },
        { "icon_Mtab_append_preset_active", 0xf0fe, 23, 23, true },
        // The pan tool: in the top bar, and as the tool row's move tool.
        { "tool_pan-clear", 0xf256, 50, 27, false },
        { "tool_pan-hover", 0xf256, 50, 27, true },
        { "tool_pan-down", 0xf256, 50, 27, true },
        { "tool_move", 0xf047, 50, 27, false },
        { "tool_move_active", 0xf047, 50, 27, true },
    };

    // The text begins right after the opening parenthesis because an XML declaration must be the
    // very first thing in its document. A line break put there for looks would make the property
    // list malformed. The keys turn on the app sandbox and allow files the user picks and outgoing
    // network connections.
    const char* const entitlements = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>com.apple.security.app-sandbox</key>
	<true/>
	<key>com.apple.security.files.user-selected.read-write</key>
	<true/>
	<key>com.apple.security.network.client</key>
	<true/>
</dict>
</plist>
)";

    // The encoders report failure with an empty block. This turns it into a message that names the
    // image and a false result, and leaves the entry out of the writer, so callers just pass the
    // false on.
    bool addEncoded(EmbeddedSourceWriter& writer, const std::string& name, const juce::MemoryBlock& bytes)
    {
        if (bytes.isEmpty())
        {
            std::cerr << "could not encode " << name << "\n";
            return false;
        }
        writer.addFile(name, bytes);
        return true;
    }

    // Fills the writer's tables; the UI image table's pictures, in table order,
    // go to `tableImages` as well.
    bool drawEverything(const Artwork& artwork, EmbeddedSourceWriter& writer,
                        std::vector<KitArtwork::NamedImage>& tableImages)
    {
        // The pictures are first gathered in tableImages and encoded together afterwards. The
        // order of the loops is therefore the order of the table: the glyph images above, then the
        // kit, layer, canvas and tool pictures.
        writer.beginTable("mainArtwork");
        for (const auto& image : uiImages)
            tableImages.emplace_back(image.name,
                                     image.dark
                                         ? artwork.drawDarkUIImage(image.glyph, image.width, image.height)
                                         : artwork.drawUIImage(image.glyph, image.width, image.height, image.active));
        for (auto& kitImage : KitArtwork::drawAll(artwork))
            tableImages.push_back(std::move(kitImage));
        for (auto& layerImage : LayerArtwork::drawAll(artwork))
            tableImages.push_back(std::move(layerImage));
        for (auto& canvasImage : CanvasArtwork::drawAll())
            tableImages.push_back(std::move(canvasImage));
        for (auto& toolImage : ToolArtwork::drawAll(artwork))
            tableImages.push_back(std::move(toolImage));
        // This loop has to run before the text tool pictures join tableImages. At this point the
        // vector holds the main table alone; appended earlier, those pictures would be written
        // into this table as well as their own.
        for (const auto& [name, image] : tableImages)
            if (!addEncoded(writer, name.toStdString(), Artwork::encodePng(image)))
                return false;

        writer.beginTable("textToolArtwork");
        for (auto& [name, image] : TextToolArtwork::drawAll(artwork))
        {
            if (!addEncoded(writer, name.toStdString(), Artwork::encodePng(image)))
                return false;
            // Added for the contact sheet alone, where these pictures follow those of the main
            // table.
            tableImages.emplace_back(name, image);
        }

        writer.beginTable("generatedResources");
        // The icon and the alert picture go straight to the writer and not into tableImages, so
        // the contact sheet does not show them.
        if (!addEncoded(writer, "icon_png", Artwork::encodePng(artwork.drawApplicationIcon(1024))))
            return false;
        if (!addEncoded(writer, "Shape_AlertWizard_jpg", Artwork::encodeJpeg(artwork.drawAlertPicture(640, 480), 0.9f)))
            return false;
        // strlen leaves out the terminating zero, so the embedded bytes are exactly the text of
        // the property list.
        writer.addFile("Zarnello_entitlements", juce::MemoryBlock(entitlements, std::strlen(entitlements)));
        return true;
    }

    // Replaces `target` with the bytes, through a temporary file beside it.
    bool replaceFile(const juce::File& target, const void* data, size_t size)
    {
        // If writing the temporary file fails, the && skips the overwrite and the target keeps its
        // earlier content. The temporary file is removed when this object goes out of scope.
        juce::TemporaryFile temporary(target);
        return temporary.getFile().replaceWithData(data, size) && temporary.overwriteTargetFileWithTemporary();
    }
} // namespace

int main(int argc, char* argv[])
{
    // Wrong usage ends with 2 and the failures further down with 1, so a calling build script can
    // tell them apart.
    if (argc != 3)
    {
        std::cerr << "usage: zp_content_generator <icon font file> <output .cpp>\n";
        return 2;
    }

    // Sets up the framework before fonts and images are used. Being declared first it is destroyed
    // last, after the typeface and the images below.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::MemoryBlock fontData;
    // getChildFile resolves a relative argument against the working directory and takes an
    // absolute path as it is, so both forms work for the font and for the output.
    const juce::File fontFile(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    if (!fontFile.loadFileAsData(fontData))
    {
        std::cerr << "cannot read the icon font " << argv[1] << "\n";
        return 1;
    }
    // Data that is no usable font gives a null typeface. It is caught here because the Artwork
    // constructor builds its font from the pointer without checking it.
    auto typeface = juce::Typeface::createSystemTypefaceFor(fontData.getData(), fontData.getSize());
    if (typeface == nullptr)
    {
        std::cerr << "not a usable font: " << argv[1] << "\n";
        return 1;
    }

    EmbeddedSourceWriter writer;
    std::vector<KitArtwork::NamedImage> tableImages;
    // The Artwork is a temporary, needed just while drawing. A failure prints no message here,
    // since addEncoded has already named the image, and it comes before anything is written, so
    // earlier output files stay as they were.
    if (!drawEverything(Artwork(typeface), writer, tableImages))
        return 1;

    const juce::File output(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
    const auto source = writer.makeSource();
    // From here on the steps write to disk one after another. The first failure ends the run with
    // 1 and leaves the files already written in place, so after an error the folder can hold a mix
    // of new and earlier files.
    if (!replaceFile(output, source.data(), source.size()))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    // Made from tableImages after drawEverything has filled it, so it shows the main table's
    // pictures followed by the text tool's, in the order in which they were embedded.
    const auto sheet = Artwork::encodePng(ContactSheet::draw(tableImages));
    const juce::File sheetFile = output.getParentDirectory().getChildFile("ui-images.png");
    // An empty block means that encoding the sheet failed. It is tested first, so that an existing
    // sheet is not replaced by an empty file, and it shares the message of a failed write.
    if (sheet.isEmpty() || !replaceFile(sheetFile, sheet.getData(), sheet.getSize()))
    {
        std::cerr << "cannot write " << sheetFile.getFullPathName() << "\n";
        return 1;
    }
    // This writer and those after it get nothing but the folder of the output file. They use
    // neither the Artwork nor the tables made above, and each reports success as a bool that is
    // checked before the next one starts.
    if (!ShapeSheets::writeFiles(output.getParentDirectory()))
    {
        std::cerr << "cannot write the shape sheets beside " << output.getFullPathName() << "\n";
        return 1;
    }
    if (!ShapeSilhouettes::writeFiles(output.getParentDirectory()))
    {
        std::cerr << "cannot write the cut-out and conform shapes beside " << output.getFullPathName() << "\n";
        return 1;
    }
    if (!PaperTextures::writeFiles(output.getParentDirectory()))
    {
        std::cerr << "cannot write the papers beside " << output.getFullPathName() << "\n";
        return 1;
    }
    // Writes two numbered files per shape, the edge map and its thumbnail, and stops at the first
    // one that fails.
    if (!BorderShapes::writeFiles(output.getParentDirectory()))
    {
        std::cerr << "cannot write the border shapes beside " << output.getFullPathName() << "\n";
        return 1;
    }
    if (!TileShapes::writeFiles(output.getParentDirectory()))
    {
        std::cerr << "cannot write the tile shapes beside " << output.getFullPathName() << "\n";
        return 1;
    }
    // The tile shapes, photo aspects and strip layouts come from one namespace but are written by
    // separate calls, so each failure gets its own message.
    if (!TileShapes::writeAspectThumbnails(output.getParentDirectory()))
    {
        std::cerr << "cannot write the photo aspects beside " << output.getFullPathName() << "\n";
        return 1;
    }
    if (!TileShapes::writeStripLayoutThumbnails(output.getParentDirectory()))
    {
        std::cerr << "cannot write the strip layouts beside " << output.getFullPathName() << "\n";
        return 1;
    }
    // Reached only when the source, the contact sheet and the images of the pack have all been
    // written.
    return 0;
}
