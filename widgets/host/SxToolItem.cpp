/*
 * Stores a tool's selected flag before telling its listeners, so isSelected already gives the new
 * answer inside their callbacks.
 */
#include "SxToolItem.h"

void SxToolItem::setSelected(bool shouldBeSelected)
{
    selected = shouldBeSelected;
    if (firstToolListener != nullptr)
        firstToolListener->toolSelected(this, selected);
    if (secondToolListener != nullptr)
        secondToolListener->toolSelected(this, selected);
}
