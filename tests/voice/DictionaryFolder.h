#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/ResourceBundles.h"

// A resource root of its own for one test, holding dictionary texts written by the test.
class DictionaryFolder {
public:
    DictionaryFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("stillroom-voice-" + std::to_string(::getpid()) + "-" + testName())),
          bundles_({root_}) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Ulmavox.Dictionaries");
    }
    ~DictionaryFolder() { std::filesystem::remove_all(root_); }

    void write(const std::string& entry, const std::string& text) {
        std::ofstream(root_ / "Ulmavox.Dictionaries" / (entry + ".txt"), std::ios::binary | std::ios::trunc)
            << text;
    }
    const ResourceBundles& bundles() const { return bundles_; }

    // The running test's name as one file name ("Name/0" of a parameterised test becomes "Name_0").
    static std::string testName() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        return name;
    }

private:
    std::filesystem::path root_;
    ResourceBundles bundles_;
};
