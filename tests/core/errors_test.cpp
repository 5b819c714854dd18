/*
 * Checks the error module, in which a global code is turned into text by a list of handlers and
 * fatal errors go through a replaceable hook. GetErrorMessage reads the code from ErrorCode and
 * asks the handlers in turn until one answers. Since the code, the list and the hook are global,
 * the fixture calls ErrorInit before and after each test. Cases in which FatalError ends the
 * process run in a child, and its printed text is read from a file.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/files.h"

using namespace kavro;

namespace {

class ErrorsTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorInit(); }
    void TearDown() override { ErrorInit(); }
    ScratchFolder folder{"errors"};
};

std::string MessageOf(int16_t code) {
    // The code is passed through the global variable and stays set after the return.
    ErrorCode = code;
    char buffer[ErrorMessageSize];
    GetErrorMessage(buffer);
    return buffer;
}

TEST_F(ErrorsTest, StandardMessages) {
    const struct {
        int16_t code;
        const char* message;
    } cases[] = {
        {100, "Out of Memory"},
        {110, "Impossible to open a disk file"},
        {111, "Impossible to create a disk file"},
        {112, "Impossible to read in a disk file"},
        {113, "Impossible to write in a disk file"},
        {114, "Impossible to close a disk file"},
        {115, "Impossible to seek in a disk file"},
        {116, "Found unexpected End Of File"},
        {117, "Line Too long in a disk file"},
        {118, "Programmer: No more error handlers"},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageOf(c.code), c.message) << c.code;
}

// The codes lie in the gaps of the standard table and beyond both its ends. The number is printed
// with its sign, so -3 ends in "-3".
TEST_F(ErrorsTest, UnknownCodesCarryByte97AndTheNumber) {
    for (int16_t code : {101, 105, 109, 119, 200, -3})
        EXPECT_EQ(MessageOf(code), "Unknown Error n\x97" + std::to_string(code));
}

// Shows the handler contract: return 0 and leave the buffer alone to decline, or fill it and
// return 1. It claims 100 as well, so that the order of asking can be observed.
int16_t AlsoKnows100(char* buffer) {
    if (ErrorCode != 100 && ErrorCode != 7000) return 0;
    std::snprintf(buffer, ErrorMessageSize, "late handler");
    return 1;
}

TEST_F(ErrorsTest, HandlersAreAskedInRegistrationOrder) {
    AddErrorHandler(AlsoKnows100);
    // ErrorInit has already registered the standard table, so this handler is the second.
    EXPECT_EQ(ErrorHandlerCount, 2);
    EXPECT_EQ(MessageOf(100), "Out of Memory");  // the standard table answers first
    EXPECT_EQ(MessageOf(7000), "late handler");
}

// Code zero means no error: the call returns and prints nothing instead of ending the process.
TEST_F(ErrorsTest, FatalErrorWithCodeZeroReturnsZero) {
    ErrorCode = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(FatalError(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Runs body in a child whose standard output goes to a file; returns that output.
template <typename Body>
std::string ChildOutput(const std::string& file, Body body) {
    // Only status 1 passes, which FatalError gives. A body that returns ends with 0, and a failed
    // redirection with 9.
    EXPECT_EXIT(
        {
            if (!std::freopen(file.c_str(), "w", stdout)) std::exit(9);
            body();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    return ReadFile(file);
}

TEST_F(ErrorsTest, FatalErrorReportsAndExitsWithStatusOne) {
    EXPECT_EQ(ChildOutput(folder.File("out1.txt"),
                          [] {
                              // Assigned inside the child, so the code in the test process is not
                              // touched.
                              ErrorCode = 110;
                              FatalError();
                          }),
              "#### FATAL ERROR\n#### Impossible to open a disk file\n\n");
    // The unknown-code byte 0x97 reaches the console as the UTF-8 letter u with a grave accent.
    EXPECT_EQ(ChildOutput(folder.File("out2.txt"),
                          [] {
                              // The expected text is split before "105" because a hex escape takes
                              // in all hex digits that follow it.
                              ErrorCode = 105;
                              FatalError();
                          }),
              "#### FATAL ERROR\n#### Unknown Error n\xC3\xB9" "105\n\n");
}

int16_t Decline(char*) { return 0; }

TEST_F(ErrorsTest, FiftyFirstHandlerEndsTheProcess) {
    // Together with the standard table these 49 fill the 50 places. The next one is added in a
    // child, since it ends the process.
    for (int i = 0; i < 49; ++i) AddErrorHandler(Decline);
    EXPECT_EQ(ErrorHandlerCount, 50);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ChildOutput(folder.File("out.txt"), [] { AddErrorHandler(Decline); }),
              "#### FATAL ERROR\n#### Programmer: No more error handlers\n\n");
}

int16_t ReturningHook() { return 0; }

TEST_F(ErrorsTest, HandlerTableNeverOverflowsWhenTheHookReturns) {
    FatalErrorHook = ReturningHook;
    // Only 49 of the 60 calls find a place. The others must leave the table as it is even though
    // the hook returns to AddErrorHandler.
    for (int i = 0; i < 60; ++i) AddErrorHandler(Decline);
    EXPECT_EQ(ErrorHandlerCount, MaxErrorHandlers);
    EXPECT_EQ(ErrorCode, errNoMoreHandlers);
}

TEST_F(ErrorsTest, AllocateAndFreeAndNull) {
    char* block = static_cast<char*>(Allocate(16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ErrorCode, 0);
    // Writes the last of the 16 bytes, to show that the whole block is usable.
    block[15] = 'x';
    FreeAndNull(block);
    EXPECT_EQ(block, nullptr);
    FreeAndNull(block);  // a second call on the cleared variable does nothing
    EXPECT_EQ(block, nullptr);
    // A request for zero bytes still yields a block, so callers can take null to mean failure.
    char* zero = static_cast<char*>(Allocate(0));
    EXPECT_NE(zero, nullptr);
    FreeAndNull(zero);
}

TEST_F(ErrorsTest, ErrorInitResetsEverything) {
    // The handler list, the code and the hook are all changed first, so that each check below sees
    // a real reset.
    AddErrorHandler(Decline);
    ErrorCode = 113;
    FatalErrorHook = ReturningHook;
    ErrorInit();
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ErrorHandlerCount, 1);
    EXPECT_EQ(ErrorHandlers[0], StandardErrorMessages);
    EXPECT_EQ(FatalErrorHook, FatalError);
}

}  // namespace
