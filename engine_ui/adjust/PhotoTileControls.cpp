/*
 * Carries border size, shape size and colour between the per-tile panel and the mosaic's selected
 * tiles, on top of the collage's handling. controlChanged writes edits to the tiles before the
 * base class ends the change, and fillSelection goes the other way when the selection changes.
 * Choices in the border list are not handled here: build gives the layer the list's pointer
 * instead.
 */
#include "PhotoTileControls.h"

#include "GenericImageList.h"
#include "PhotoTile.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "TileControlDispatch.h"
#include "TileSelectPanels.h"

PhotoTileControls::PhotoTileControls(PhotoTile& owner) : PhotoJoinerControls(owner), mosaic(owner)
{
}

std::unique_ptr<TileSelectUI> PhotoTileControls::createSelectUI() const
{
    return std::make_unique<PhotoTileSelectUI>();
}

std::unique_ptr<PhotoJoinerGenerateTilesWizard> PhotoTileControls::createWizard()
{
    return std::make_unique<GenerateTilesWizard>(&mosaic);
}

void PhotoTileControls::build()
{
    PhotoJoinerControls::build();
    // The base build stops early when there is no page and leaves the panel null, so there may be
    // no list to register.
    if (getSelectUI() != nullptr)
        mosaic.setBorderImageList(sx::findDescendantByName(*getSelectUI(), "borderImageList"));
}

void PhotoTileControls::controlChanged(juce::Component* sender)
{
    // A null sender gets an empty name, matches no branch and goes on to the base class, which
    // handles null.
    const juce::String name = sender != nullptr ? sender->getName() : juce::String();
    if (name == "borderSizeSlider" || name == "borderShapeSizeSlider")
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(sender))
        {
            const auto value = static_cast<float>(slider->getValue());
            if (name == "borderSizeSlider")
                mosaic.setSelectedBorderSize(value);
            else
                mosaic.setSelectedBorderShapeSize(value);
        }
    }
    else if (name == "borderColorPicker")
    {
        if (auto* chip = dynamic_cast<SxColorPicker*>(sender))
            mosaic.setSelectedBorderColor(chip->getColor());
    }
    PhotoJoinerControls::controlChanged(sender);
}

void PhotoTileControls::fillSelection()
{
    const std::optional<PhotoTile::BorderAverage> border = mosaic.averageSelectedBorder();
    TileSelectUI* panel = getSelectUI();
    if (!border || panel == nullptr)
        return;
    TileControlDispatch::showSliderValue(*panel, "borderSizeSlider", border->borderSize);
    TileControlDispatch::showSliderValue(*panel, "borderShapeSizeSlider", border->borderShapeSize);
    if (auto* chip = dynamic_cast<SxColorPicker*>(sx::findDescendantByName(*panel, "borderColorPicker")))
        chip->setColor(border->borderColor);
    // A border name has no average, so the first tile's is shown. front() needs a selection that
    // is not empty, which holds because the base class calls fillSelection only with tiles
    // selected.
    const std::vector<PhotoJoinerPlacement*> selected = mosaic.getSelectedTiles();
    if (auto* list = dynamic_cast<GenericImageList*>(sx::findDescendantByName(*panel, "borderImageList")))
        list->selectByName(static_cast<const PhotoTilePlacement&>(*selected.front()).borderImage);
}
