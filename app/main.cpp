/*
 * Hands runProgram the function that creates the application, and returns its result.
 */
#include "ProgramEntry.h"
#include "ZarnelloApp.h"

namespace
{
    juce::JUCEApplicationBase* createApplication()
    {
        return new ZarnelloApp();
    }
} // namespace

int main(int argc, char* argv[])
{
    return runProgram(argc, argv, &createApplication);
}
