// PNG files read and written by test code (libpng's simple interface), for comparing whole screens.
// A program that includes this links PNG::PNG. Nothing of the library is used here.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A picture as 0xRRGGBB values, row by row from the top left.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    Picture() = default;
    Picture(int w, int h, std::vector<uint32_t> values) : width(w), height(h), rgb(std::move(values)) {}
    uint32_t At(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

// Reads an 8-bit RGB (or anything libpng turns into it) PNG. On failure says why in *error and returns false.
inline bool ReadPng(const std::string& path, Picture* picture, std::string* error = nullptr) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error) *error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        if (error) *error = image.message;
        png_image_free(&image);
        return false;
    }
    picture->width = int(image.width);
    picture->height = int(image.height);
    picture->rgb.clear();
    picture->rgb.reserve(bytes.size() / 3);
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture->rgb.push_back(uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
    return true;
}

// Writes the picture as an 8-bit RGB PNG; false when it cannot.
inline bool WritePng(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != size_t(picture.width) * size_t(picture.height))
        return false;
    std::vector<unsigned char> bytes;
    bytes.reserve(picture.rgb.size() * 3);
    for (uint32_t v : picture.rgb) {
        bytes.push_back((unsigned char)(v >> 16));
        bytes.push_back((unsigned char)(v >> 8));
        bytes.push_back((unsigned char)v);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}
