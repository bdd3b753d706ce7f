#include "SxSegmentClickSwitch.h"

SxSegmentClickSwitch::SxSegmentClickSwitch(juce::Component& rowToWatch)
    : row(rowToWatch), ownFlag(rowToWatch.getParentComponent() == nullptr ? rowToWatch.isEnabled() : true)
{
    row.addComponentListener(this);
}

SxSegmentClickSwitch::~SxSegmentClickSwitch()
{
    row.removeComponentListener(this);
}

bool SxSegmentClickSwitch::rowIsDimmed(const juce::Component& row)
{
    const juce::Component* parent = row.getParentComponent();
    return parent != nullptr && !parent->isEnabled();
}

void SxSegmentClickSwitch::componentEnablementChanged(juce::Component&)
{
    // The framework tells of every flip of the row's own flag, and of nothing else.
    ownFlag = !ownFlag;
}
