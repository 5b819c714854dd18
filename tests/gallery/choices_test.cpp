// The gallery's own class in the register: registered after the application's Init and the extras' start
// at the first free id after the toolkit's table and the extras' classes, logged there, stored and loaded back as itself; a start that does not
// register it cannot load it.
#include "choices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "extras/extras.h"
#include "core/errors.h"
#include "core/stream.h"
#include "support/files.h"
#include "support/streams.h"

using namespace kavro;

namespace {

class GalleryClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KAVROPATH", folder.Path().c_str(), 1);
        setenv("KAVRO_TRACE", folder.File("trace.txt").c_str(), 1);
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);  // the console pause goes on at once
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        testing::internal::GetCapturedStdout();
        unsetenv("KAVRO_TRACE");
    }
    ScratchFolder folder{"gallery"};
};

TEST_F(GalleryClassTest, RegisteredAfterTheTableStoredAndLoadedBackEqual) {
    const std::string path = StreamPath();
    TApp* app = new TApp("/opt/apps/gallery");
    // As the gallery starts: the extras first, at their fixed ids.
    StartExtras();
    RegisterGalleryClasses();
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(TGalleryChoices::ClassId, uint16_t(KnownClassCount));
    EXPECT_EQ(TGalleryChoices::ClassId, 0x2E);
    ASSERT_NE(RegisteredPrototype(TGalleryChoices::ClassId), nullptr);
    EXPECT_STREQ(RegisteredPrototype(TGalleryChoices::ClassId)->className, "TGalleryChoices");

    TGalleryChoices stored;
    stored.values = TChoices{3, 2};
    TGalleryChoices* child = new TGalleryChoices;
    child->values = TChoices{0xFFFF, 0};
    stored.Add(child);
    StoreInto(path, stored);
    ASSERT_EQ(ErrorCode, 0);
    // Id 002E, one child; the child: id, no children, its style and size; then the root's style and size.
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>({0x2E, 0, 1, 0, 0, 0, 0x2E, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF,
                                                      0xFF, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0}));
    TStream in(path.c_str(), smRead);
    TAtom* loaded = LoadObject(in);
    ASSERT_EQ(ErrorCode, 0);
    TGalleryChoices* back = dynamic_cast<TGalleryChoices*>(loaded);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->classId, TGalleryChoices::ClassId);
    EXPECT_EQ(back->values.style, 3);
    EXPECT_EQ(back->values.size, 2);
    TGalleryChoices* backChild = dynamic_cast<TGalleryChoices*>(back->firstChild);
    ASSERT_NE(backChild, nullptr);
    EXPECT_EQ(backChild->next, nullptr);
    EXPECT_EQ(backChild->values.style, 0xFFFF);
    EXPECT_EQ(backChild->values.size, 0);
    delete loaded;
    delete app;

    const std::string log = ReadFile(folder.File("register.log"));
    const std::string tail = "002C - TApp\n002D - TListBox\n002E - TGalleryChoices\n";
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;

    // A start that registers neither the class nor the extras logs the table alone and cannot load the
    // stream.
    app = new TApp("/opt/apps/gallery");
    TStream again(path.c_str(), smRead);
    EXPECT_EQ(LoadObject(again), nullptr);
    EXPECT_EQ(ErrorCode, errUnknownClass);
    ErrorCode = 0;
    delete app;
    const std::string plain = ReadFile(folder.File("register.log"));
    EXPECT_EQ(plain.substr(plain.size() - 12), "002C - TApp\n") << plain;
    std::remove(path.c_str());
}

}  // namespace
