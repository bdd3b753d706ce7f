#pragma once

#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support
{
    // The captures a window test judged last: the two it compared, with the region it
    // judged, and the last one it waited on. When the test fails they are written as PNG
    // files into a folder named after the test under the build's test output
    // (ZP_TEST_EVIDENCE), whose path the failure's output names.
    class CaptureEvidence
    {
    public:
        void clear();
        // Two captures compared in `region`.
        void compared(const Capture& before, const Capture& after, juce::Rectangle<int> region);
        // A capture judged on its own, kept under `name`.
        void seen(const std::string& name, const Capture& capture);

        // Writes what is kept into the test's folder and says where.
        void keepFor(const testing::TestInfo& test) const;

    private:
        std::optional<Capture> before, after, last;
        juce::Rectangle<int> region;
        std::string lastName;
    };
} // namespace testing_support
