#pragma once
// Numbered files in a folder (screenshot-1.png, screenshot-2.png, ...): a new one never takes
// the place of an earlier one.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/system/png_file.h"

namespace platform {

// The first <folder>/<stem>-<n><extension>, n from 1, that does not exist yet, made there as an
// empty file so that no other writer takes the name. Empty, with the reason in `error`, when
// the folder takes no new file (missing, not a folder, not writable, full). Never throws.
std::filesystem::path claimNumberedFile(const std::filesystem::path& folder, std::string_view stem,
                                        std::string_view extension, std::string* error = nullptr);

// `image` as the next <stem>-<n>.png of `folder`: the file written, or empty with the reason in
// `error` (a name claimed but not written is given back).
std::filesystem::path saveNumberedPng(const std::filesystem::path& folder, std::string_view stem,
                                      const RgbaImage& image, std::string* error = nullptr);

}  // namespace platform
