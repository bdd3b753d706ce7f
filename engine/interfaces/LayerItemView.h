#pragma once

// A row of the layers panel showing one layer.
class LayerItemView
{
public:
    virtual ~LayerItemView() = default;

    virtual void hideVisibilityToggle() = 0;
};
