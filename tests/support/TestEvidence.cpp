#include "TestEvidence.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testing_support
{
    namespace
    {
        // Written aside and renamed, so that a picture there is always whole.
        void writePng(const juce::File& file, const juce::Image& image)
        {
            file.getParentDirectory().createDirectory();
            juce::TemporaryFile written(file);
            juce::PNGImageFormat png;
            if (auto stream = written.getFile().createOutputStream();
                stream != nullptr && image.isValid() && png.writeImageToStream(image, *stream))
            {
                stream.reset();
                written.overwriteTargetFileWithTemporary();
            }
        }

        // Holds the running test's pictures until it ends; writes them if it failed.
        class EvidenceWriter : public testing::EmptyTestEventListener
        {
        public:
            // A copy: the test may go on drawing into the same picture.
            void keep(const juce::File& file, const juce::Image& image)
            {
                for (const auto& kept : pending)
                    if (kept.first == file)
                        return;
                pending.emplace_back(file, image.createCopy());
            }

            // The test's folder is emptied first: what an earlier run left there would mislead.
            void OnTestEnd(const testing::TestInfo& test) override
            {
                if (test.result()->Failed() && !pending.empty())
                {
                    pending.front().first.getParentDirectory().deleteRecursively();
                    for (const auto& [file, image] : pending)
                        writePng(file, image);
                }
                pending.clear();
            }

        private:
            std::vector<std::pair<juce::File, juce::Image>> pending;
        };

        // Listening from the first picture on; the test framework owns it.
        EvidenceWriter& evidenceWriter()
        {
            static EvidenceWriter* const writer = []
            {
                auto* made = new EvidenceWriter;
                testing::UnitTest::GetInstance()->listeners().Append(made);
                return made;
            }();
            return *writer;
        }
    } // namespace

    juce::File keepEvidence(const juce::String& name, const juce::Image& image)
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const juce::File folder =
            test != nullptr ? evidenceFolderFor(*test) : juce::File(ZP_TEST_EVIDENCE).getChildFile("outside-a-test");
        evidenceWriter().keep(folder.getChildFile(name + ".png"), image);
        return folder;
    }

    juce::File evidenceFolderFor(const testing::TestInfo& test)
    {
        // A parameterised test's name holds slashes: one folder all the same.
        const juce::String name = juce::String(test.test_suite_name()) + "." + test.name();
        return juce::File(ZP_TEST_EVIDENCE).getChildFile(name.replaceCharacter('/', '_'));
    }
} // namespace testing_support
