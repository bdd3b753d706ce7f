#pragma once

class LayerRegistry;

// Appends the program's layer prototypes, in the order it offers them: the
// background layer, then the two jigsaw layer classes.
void registerLayerTypes(LayerRegistry& registry);
