#pragma once

#include "SxPropertySet.h"

class AppSettings;
class LayerManager;

// What one step of the editing history holds and what taking it records.
namespace UndoSnapshot
{
    // The stack written for undo; with exactly one selected layer it also
    // carries "ActiveUndoLayer" (that layer's index), which lets a restore
    // reload that one layer instead of rebuilding the stack.
    SxPropertySet take(const LayerManager& stack);

    // Without layers: the settings of the effect above the photo, with its
    // display name under "currentEffectName"; empty without such an effect.
    SxPropertySet takeOfEffect(const LayerManager& stack);
    inline const char* const currentEffectNameKey = "currentEffectName";

    // Counts a snapshot in "freshProjectUndoCount"; from the second snapshot
    // after a photo load on, "freshProject" reads false.
    void count(AppSettings& settings);
} // namespace UndoSnapshot
