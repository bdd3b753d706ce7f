#include "TestEvidence.h"

#include <gtest/gtest.h>

namespace testing_support
{
    namespace
    {
        juce::String runningTestName()
        {
            const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
            if (test == nullptr)
                return "outside-a-test";
            // A parameterised test's name holds slashes: one folder all the same.
            return (juce::String(test->test_suite_name()) + "." + test->name()).replaceCharacter('/', '_');
        }
    } // namespace

    juce::File keepEvidence(const juce::String& name, const juce::Image& image)
    {
        const juce::File folder = juce::File(ZP_TEST_EVIDENCE_DIR).getChildFile(runningTestName());
        folder.createDirectory();
        // Written aside and renamed, so that a picture there is always whole.
        juce::TemporaryFile written(folder.getChildFile(name + ".png"));
        juce::PNGImageFormat png;
        if (auto stream = written.getFile().createOutputStream(); stream != nullptr && image.isValid() &&
                                                                  png.writeImageToStream(image, *stream))
        {
            stream.reset();
            written.overwriteTargetFileWithTemporary();
        }
        return folder;
    }
} // namespace testing_support
