/*
 * Recovers a tool's light interface by a run-time cross-cast.
 */
#include "LayerLightTool.h"

#include "LayerTool.h"

LayerLightTool* LayerLightTool::of(LayerTool* tool)
{
    // The two classes are unrelated, so static_cast won't compile; null stays null.
    return dynamic_cast<LayerLightTool*>(tool);
}
