#pragma once

#include "SxPlacement.h"

#include <vector>

class SxPlacementTool;

// Follows the drag steps of a placement tool. Each operation gets the edited
// items as they are now and copies of them before the step; answering true
// stops the tool from telling the observers after this one of that step.
class PlacementDragObserver
{
public:
    // The tool this observer was added to (SxPlacementTool::addDragObserver); not owned.
    SxPlacementTool* tool = nullptr;

    virtual bool pieceTransformed(SxPlacement& piece, const SxPlacement& before) = 0;
    virtual bool pieceMoved(SxPlacement& piece, const SxPlacement& before) = 0;
    virtual bool groupTransformed(const std::vector<SxPlacement*>& pieces, const std::vector<SxPlacement>& before,
                                  const SxPlacement& frame, const SxPlacement& frameBefore) = 0;
    virtual bool groupMoved(const std::vector<SxPlacement*>& pieces, const std::vector<SxPlacement>& before,
                            const SxPlacement& frame, const SxPlacement& frameBefore) = 0;

protected:
    ~PlacementDragObserver() = default;
};
