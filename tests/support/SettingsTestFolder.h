/*
 * Gives each settings test its own empty configuration root by pointing XDG_CONFIG_HOME at a fresh
 * temporary folder. TearDown puts the variable back as it was before the folder is removed.
 */
#pragma once

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fendrel::test {

// A fresh folder standing in for $XDG_CONFIG_HOME, removed with the fixture; the variable is
// restored too, so tests never touch the real user's settings.
class SettingsTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before setenv overwrites it; an unset variable stays nullopt, so TearDown unsets
        // it again.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            savedConfig_ = old;
        folder_.emplace();
        root_ = folder_->path();
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }

    void TearDown() override
    {
        if (savedConfig_)
            ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        folder_.reset();
    }

    std::filesystem::path Folder() const { return root_ / "Fendrel"; }
    std::filesystem::path SettingsFile() const { return Folder() / "settings.reg"; }

    void WriteSettings(const std::string& text) const
    {
        std::filesystem::create_directories(Folder());
        // Binary mode writes the text byte for byte, so tests control line endings exactly.
        std::ofstream(SettingsFile(), std::ios::binary) << text;
    }

    std::string ReadSettings() const
    {
        std::ifstream in(SettingsFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Protected so derived fixtures can build their own paths under the root.
    std::filesystem::path root_;

private:
    std::optional<TempFolder> folder_;
    std::optional<std::string> savedConfig_;
};

} // namespace fendrel::test
