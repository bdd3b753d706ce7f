#include "PresetRendering.h"

#include "PhotoDocument.h"

SxRef<SxImageRgbaBytes> renderPresetOver(PhotoDocument& document, const SxPropertySet& settings)
{
    if (!document.restoreStack(settings))
        return {};
    const SxImageRgbaBytes* render = document.getLayers().render(nullptr, false, false);
    return SxRef<SxImageRgbaBytes>::adopt(render != nullptr ? render->clone() : nullptr);
}
