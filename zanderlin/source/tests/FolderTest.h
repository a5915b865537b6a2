#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "testsupport/TestEnvironment.h"
#include "zanderlin/source/Utilities.h"

// Tests that build small trees of files in a temporary folder of their own.
class FolderTest : public ::testing::Test
{
protected:
    // Absolute path of an entry below the test's folder, as UTF-8 and as a wide string.
    std::string P(const std::string& name) const { return mFolder.Path() + "/" + name; }
    std::wstring W(const std::string& name) const
    {
        return zanderlin::Utilities::convertUtf8ToWideString(P(name));
    }

    // Creates the file and its missing parents.
    void Write(const std::string& name, const std::string& content) const
    {
        std::filesystem::create_directories(std::filesystem::path(P(name)).parent_path());
        std::ofstream(P(name), std::ios::binary) << content;
    }

    std::string Contents(const std::string& name) const
    {
        std::ifstream in(P(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    VyxTest::TemporaryFolder mFolder;
};
