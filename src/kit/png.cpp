// Screenshots as PNG files through libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "kit/kit_internal.h"

namespace {
// Kept free of objects with destructors: libpng reports errors by longjmp.
bool WriteRows(FILE* f, unsigned char* const* rows, int w, int h) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool KitWritePNG(const char* path, const std::vector<uint32_t>& rgb, int w, int h) {
    if (!path || w <= 0 || h <= 0 || rgb.size() < static_cast<size_t>(w) * h) return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        bytes[i * 3] = static_cast<unsigned char>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<unsigned char>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<unsigned char>(rgb[i]);
    }
    std::vector<unsigned char*> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[y] = &bytes[static_cast<size_t>(y) * w * 3];
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = WriteRows(f, rows.data(), w, h);
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) std::remove(path);
    return ok && closed;
}
