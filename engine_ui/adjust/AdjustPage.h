#pragma once

#include "SxMainTabComponent.h"

#include <memory>

class Layer;

// The first tab page of the layer, dressed as its "Adjust" page: the name, the
// tab button with "icon_Mtab_adjust" (over and down "icon_Mtab_adjust_active")
// and the rows rebuilt with a spacing of -3 and a top margin of 3; null when
// the layer has no page the kit shows.
SxMainTabComponent* dressAdjustPage(Layer& layer);

// Adds the panel as a row of the page, which owns it once laid out.
template <typename Panel> Panel* addPanelRow(SxMainTabComponent& page, std::unique_ptr<Panel> panel)
{
    Panel* row = panel.get();
    page.addItem(panel.release(), false);
    return row;
}
