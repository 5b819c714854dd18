// Screenshots as PNG files through libpng.
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit_internal.h"

namespace kavro {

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

bool Refuse(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// A new file beside path, made by this call (never an existing one), with the mode a plain create would give.
int CreateBeside(const std::string& path, std::string* made) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *made = dir + "/.kavro-shot-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
        const int fd = open(made->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

// The picture goes into a new file beside the target, which takes the target's name only once it is whole: a
// failed write leaves whatever had that name as it was, and removes only the file this call made.
bool KitWritePNG(const char* path, const std::vector<uint32_t>& rgb, int w, int h, std::string* why) {
    if (!path || !*path) return Refuse(why, "no file name");
    if (w <= 0 || h <= 0 || rgb.size() < static_cast<size_t>(w) * h) return Refuse(why, "no picture");
    struct stat st;
    if (lstat(path, &st) == 0 && !S_ISREG(st.st_mode)) return Refuse(why, "it exists and is not a regular file");
    std::vector<unsigned char> bytes(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        bytes[i * 3] = static_cast<unsigned char>(rgb[i] >> 16);
        bytes[i * 3 + 1] = static_cast<unsigned char>(rgb[i] >> 8);
        bytes[i * 3 + 2] = static_cast<unsigned char>(rgb[i]);
    }
    std::vector<unsigned char*> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[y] = &bytes[static_cast<size_t>(y) * w * 3];
    std::string temp;
    const int fd = CreateBeside(path, &temp);
    if (fd < 0) return Refuse(why, std::strerror(errno));
    FILE* f = fdopen(fd, "wb");
    if (!f) {
        const int e = errno;
        close(fd);
        unlink(temp.c_str());
        return Refuse(why, std::strerror(e));
    }
    errno = 0;
    const bool written = WriteRows(f, rows.data(), w, h);
    int e = errno;
    const bool closed = std::fclose(f) == 0;
    if (written && !closed) e = errno;
    if (written && closed && std::rename(temp.c_str(), path) == 0) return true;
    if (written && closed) e = errno;
    unlink(temp.c_str());
    return Refuse(why, e ? std::strerror(e) : "the picture could not be written");
}

}  // namespace kavro
