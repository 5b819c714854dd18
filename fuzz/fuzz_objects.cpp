// Object streams of every class of the register, read by the whole toolkit started headlessly: whatever
// loaded stores back, the stored stream loads again and stores the same bytes, and everything is deleted.
// A refused stream says why and leaves nothing behind.
//
// Input: byte 0 picks the outermost object's class (its index in the register, modulo the class count),
// the rest is the stream after that object's class id; the children inside name their own classes.
// With KAVRO_FUZZ_SEEDS set to a folder, the target writes a seed for each class there (the stored
// prototype, and a few built objects with children) and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/errors.h"
#include "core/stream.h"
#include "frames/dialog.h"
#include "frames/menu.h"
#include "gadgets/button.h"
#include "gadgets/editline.h"
#include "tools/coloredit.h"
#include "tools/command.h"
#include "whole.h"

using namespace kavro;

namespace {

std::vector<uint8_t> ReadAll(const std::string &path) {
    std::vector<uint8_t> bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

int32_t CountNodes(TAtom *atom, int32_t depth) {
    Check(depth <= MaxLoadDepth + 1);
    int32_t n = 1;
    for (TAtom *c = atom->firstChild; c; c = c->next) {
        Check(c->parent == atom);
        n += CountNodes(c, depth + 1);
    }
    return n;
}

// The tree's stream, in the scratch folder under name.
std::vector<uint8_t> StoreTree(TAtom *tree, const char *name) {
    const std::string path = fuzzwhole::Session().Folder() + "/" + name;
    {
        TStream out(path.c_str(), smWrite);
        Check(ErrorCode == 0);
        tree->Store(out);
        Check(ErrorCode == 0);
    }
    Check(ErrorCode == 0);
    return ReadAll(path);
}

TAtom *LoadFile(const std::string &path) {
    TStream in(path.c_str(), smRead);
    return LoadObject(in);
}

void WriteSeed(const std::string &folder, const std::string &name, TAtom *object) {
    std::vector<uint8_t> bytes = StoreTree(object, "seed.bin");
    Check(bytes.size() >= 2);
    const uint16_t id = uint16_t(bytes[0] | bytes[1] << 8);
    bytes[1] = uint8_t(id);  // the class byte takes the place of the class id
    FILE *f = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(bytes.data() + 1, 1, bytes.size() - 1, f);
    std::fclose(f);
}

void WriteSeeds(const char *folder) {
    char name[64];
    for (int16_t id = 0; id < KnownClassCount; ++id) {
        std::snprintf(name, sizeof name, "class-%02X-%s", unsigned(id), KnownClasses[id].name);
        WriteSeed(folder, name, RegisteredPrototype(uint16_t(id)));
    }
    TAtom *colour = new TColorEdit(10, 10);
    WriteSeed(folder, "built-coloredit", colour);
    delete colour;
    TAtom *command = new TCommandWindow(5, 5, 300, 200, "Commands");
    WriteSeed(folder, "built-command", command);
    delete command;
    TDialog *dialog = new TDialog(20, 20, 200, 120, "Question");
    dialog->Add(new TOkButton(20, 60));
    dialog->Add(new TEditLine(10, 30, 100, 20, 5, 1));
    WriteSeed(folder, "built-dialog", dialog);
    delete dialog;
    TMenu *menu = new TMenu("File", 0);
    menu->Add(new TMenuChoice("Open", 0, 100, 0, 0));
    menu->Add(new TMenuChoice("Quit", 0, 101, 0, 0));
    WriteSeed(folder, "built-menu", menu);
    delete menu;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzwhole::Session();
    // Every class of the register is there, each at its own id.
    for (int16_t id = 0; id < KnownClassCount; ++id) {
        TAtom *prototype = RegisteredPrototype(uint16_t(id));
        Check(prototype != nullptr);
        Check(prototype->classId == uint16_t(id));
    }
    ErrorCode = 0;
    if (const char *folder = std::getenv("KAVRO_FUZZ_SEEDS")) {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    const uint16_t id = uint16_t(data[0] % KnownClassCount);
    bytes[0] = uint8_t(id);
    bytes.insert(bytes.begin() + 1, uint8_t(id >> 8));
    const std::string path = fuzzwhole::WriteFile("tree.bin", bytes.data(), bytes.size());
    ErrorCode = 0;
    TAtom *tree = LoadFile(path);
    if (!tree) {
        Check(ErrorCode != 0);  // a refused stream always says why
        ErrorCode = 0;
        return 0;
    }
    Check(ErrorCode == 0);  // a result comes with a clean error code
    Check(tree->classId == id);
    Check(tree->parent == nullptr);
    // Every object costs at least six bytes of stream.
    Check(int64_t(CountNodes(tree, 1)) * 6 <= int64_t(bytes.size()));
    // What loaded stores back, and what it stored loads again to the same stream.
    const std::vector<uint8_t> stored = StoreTree(tree, "back.bin");
    delete tree;
    TAtom *again = LoadFile(fuzzwhole::Session().Folder() + "/back.bin");
    Check(again != nullptr && ErrorCode == 0);
    Check(StoreTree(again, "again.bin") == stored);
    delete again;
    ErrorCode = 0;
    return 0;
}
