#pragma once

#include "LayerLightTool.h"
#include "ToolCallbacks.h"

#include <string>
#include <vector>

// The layer behind a light tool for tool tests: logs each report, "changed"
// or "edited", with the tool's selected light at that moment, and, like the
// layer, rebinds the tool's controls on every lightsEdited while `rebinds`
// is set. `tool` must be set before the first report.
class FakeLightOwner : public SxLightToolCallback
{
public:
    struct Report
    {
        std::string kind;
        const SxLight* selected;
    };

    void lightChanged(LayerTool*) override { log("changed"); }
    void lightsEdited(LayerTool*) override
    {
        log("edited");
        if (rebinds)
            tool->buildLightCallout(tool->getSelectedLight());
    }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> all;
        for (const Report& report : reports)
            all.push_back(report.kind);
        return all;
    }

    LayerLightTool* tool = nullptr;
    bool rebinds = false;
    std::vector<Report> reports;

private:
    void log(const char* kind) { reports.push_back({ kind, tool->getSelectedLight() }); }
};
