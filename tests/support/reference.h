// Whole screens compared with the reference pictures kept in tests/reference/NAME.png.
//
// Every comparison writes the picture of this run to BUILD/reference/NAME.png; when it differs from the
// reference, BUILD/reference/NAME-diff.png shows the differing pixels in red over a dimmed reference. A
// missing reference fails too: references are only ever written by scripts/update-references, which
// copies this run's pictures over them on purpose.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>
#include <string>
#include <system_error>

#include "support/png.h"

using namespace kavro;

inline std::string ReferencePath(const std::string& name) {
    return std::string(KAVRO_SOURCE_DIR) + "/tests/reference/" + name + ".png";
}
// Where this run's pictures go, next to the build.
inline std::string ShotPath(const std::string& name) {
    return std::string(KAVRO_BINARY_DIR) + "/reference/" + name + ".png";
}
inline std::string DifferencePath(const std::string& name) {
    return std::string(KAVRO_BINARY_DIR) + "/reference/" + name + "-diff.png";
}

// The difference picture: red where the two differ (or only one has a pixel), the reference at a third of
// its brightness elsewhere, so that the red shows against whatever the screen holds.
inline Picture DifferencePicture(const Picture& shown, const Picture& reference) {
    const int w = std::max(shown.width, reference.width), h = std::max(shown.height, reference.height);
    Picture diff(w, h, std::vector<uint32_t>(size_t(w) * size_t(h)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inShown = x < shown.width && y < shown.height;
            const bool inReference = x < reference.width && y < reference.height;
            uint32_t& out = diff.rgb[size_t(y) * size_t(w) + size_t(x)];
            if (inShown && inReference && shown.At(x, y) == reference.At(x, y)) {
                const uint32_t v = reference.At(x, y);
                out = ((v >> 16 & 0xFF) / 3) << 16 | ((v >> 8 & 0xFF) / 3) << 8 | (v & 0xFF) / 3;
            } else {
                out = 0xFF0000;
            }
        }
    return diff;
}

// The comparison itself, on the three paths: shown written to shot, compared with reference pixel for
// pixel, the difference picture written to diffPath on a mismatch (and removed otherwise).
inline ::testing::AssertionResult MatchesPictureFile(const Picture& shown, const std::string& reference,
                                                     const std::string& shot, const std::string& diffPath) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(shot).parent_path(), ignored);
    std::filesystem::remove(diffPath, ignored);
    const bool written = WritePng(shot, shown);
    const std::string kept = written ? "this run's picture is " + shot : "this run's picture could not be written to " + shot;
    const std::string update = "if the new picture is the right one, run sh scripts/update-references";

    if (!std::filesystem::exists(reference))
        return ::testing::AssertionFailure() << "no reference picture " << reference << " (tests never make one); "
                                             << kept << "; " << update;
    Picture expected;
    std::string error;
    if (!ReadPng(reference, &expected, &error))
        return ::testing::AssertionFailure() << "the reference " << reference << " cannot be read: " << error << "; "
                                             << kept;

    long differ = 0;
    int firstX = -1, firstY = -1;
    if (shown.width == expected.width && shown.height == expected.height) {
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.At(x, y) != expected.At(x, y) && differ++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (differ == 0) return ::testing::AssertionSuccess();
    }
    const bool diffWritten = WritePng(diffPath, DifferencePicture(shown, expected));
    std::ostringstream why;
    if (shown.width != expected.width || shown.height != expected.height) {
        why << "the screen is " << shown.width << "x" << shown.height << ", the reference " << reference << " is "
            << expected.width << "x" << expected.height;
    } else {
        why << differ << " of " << shown.width * shown.height << " pixels differ from the reference " << reference
            << "; the first at " << firstX << "," << firstY << " is 0x" << std::hex << std::setfill('0')
            << std::setw(6) << shown.At(firstX, firstY) << " and should be 0x" << std::setw(6)
            << expected.At(firstX, firstY) << std::dec;
    }
    why << "\n  " << kept << "\n  "
        << (diffWritten ? "the differences, in red: " + diffPath : "the difference picture could not be written to " + diffPath)
        << "\n  " << update;
    return ::testing::AssertionFailure() << why.str();
}

// Use as EXPECT_TRUE(MatchesReference("name", picture)); the failure says what differs and where the
// pictures to look at are.
inline ::testing::AssertionResult MatchesReference(const std::string& name, const Picture& shown) {
    return MatchesPictureFile(shown, ReferencePath(name), ShotPath(name), DifferencePath(name));
}
