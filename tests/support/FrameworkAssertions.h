#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testing_support
{
    // The framework's reports of its failed checks in a program's standard error, one line each
    // ("JUCE Assertion failure in juce_Component.cpp:2990"). Only a debug build of the framework
    // checks and reports (the sanitizer build of make test-sanitize); a release build reports none.
    inline std::vector<std::string> frameworkAssertions(const std::string& standardError)
    {
        std::vector<std::string> reports;
        std::istringstream lines(standardError);
        for (std::string line; std::getline(lines, line);)
            if (line.find("JUCE Assertion failure") != std::string::npos)
                reports.push_back(line);
        return reports;
    }
} // namespace testing_support
