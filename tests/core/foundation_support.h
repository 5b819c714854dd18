// Helpers shared by the foundation tests: temporary folders and whole-file reads.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a literal.
inline std::string MakeTempDir() {
    char pattern[] = "/tmp/kavro-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteWholeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}
