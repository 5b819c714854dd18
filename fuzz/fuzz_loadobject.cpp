// Object streams from untrusted bytes: LoadObject over a register holding TAtom and TObject.
#include <cstdint>
#include <cstdlib>

#include "common.h"
#include "core/atom.h"
#include "core/object.h"
#include "core/stream.h"

using namespace kavro;

static int32_t CountNodes(TAtom *atom, int32_t depth) {
    if (depth > MaxLoadDepth) std::abort();
    int32_t n = 1;
    for (TAtom *c = atom->firstChild; c; c = c->next) {
        if (c->parent != atom) std::abort();
        n += CountNodes(c, depth + 1);
    }
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = false;
    if (!ready) {
        fuzzsupport::Folder();
        RegisterOpen();
        RegisterClass(new TAtom, TAtom::ClassId);
        RegisterClass(new TObject, TObject::ClassId);
        ErrorCode = 0;
        ready = true;
    }
    std::string path = fuzzsupport::WriteFile("tree.bin", data, size);
    ErrorCode = 0;
    TStream stream(path.c_str(), smRead);
    TAtom *tree = LoadObject(stream);
    if (tree) {
        if (ErrorCode != 0) std::abort();  // a result always comes with a clean error code
        // Every object costs at least six bytes of stream.
        if (int64_t(CountNodes(tree, 1)) * 6 > int64_t(size)) std::abort();
        if (tree->parent) std::abort();
        delete tree;
    } else if (ErrorCode == 0) {
        std::abort();  // a refused stream always says why
    }
    ErrorCode = 0;
    return 0;
}
