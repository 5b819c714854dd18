// The window screen, and helpers of the standard window and title bar tests. The frames are built of
// gadgets (a title box is a button), so the gadgets module is started for every test of this program.
#pragma once
#include <functional>
#include <utility>

#include "frames/stdwindow.h"
#include "frames/titlebar.h"
#include "support/gadgets.h"
#include "support/screen.h"

using namespace kavro;

class FramesStart : public ::testing::Environment {
public:
    void SetUp() override { StartGadgets(); }
};
inline ::testing::Environment* const FramesStarter = ::testing::AddGlobalTestEnvironment(new FramesStart);

inline TWindowFrameCorner* CornerOf(TStdWindow* window, int16_t number) {
    for (TAtom* a = window->firstChild; a; a = a->next) {
        TWindowFrameCorner* c = dynamic_cast<TWindowFrameCorner*>(a);
        if (c && c->corner == number) return c;
    }
    return nullptr;
}

// A window that lets a test act at the moment its drag loop first asks for an event: the pointer and its
// limits are then as the drag set them, and events pushed now meet those limits as a user's would.
class ScriptedWindow : public TStdWindow {
public:
    using TStdWindow::TStdWindow;
    std::function<void()> onFirstFetch;
    void GetEvent(TEvent& event) override {
        if (onFirstFetch) {
            auto f = std::move(onFirstFetch);
            onFirstFetch = nullptr;
            f();
        }
        TStdWindow::GetEvent(event);
    }
};
