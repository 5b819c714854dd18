/// \file
/// The title bar of a standard window (shows the title and the selection, moves the window when dragged)
/// and the small boxes at its right end that post window commands.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "gadgets/button.h"
#include "core/event.h"
#include "graphics/zone.h"

namespace kavro {

class TWindow;

/// The bar is always this high; it keeps one mid-grey line at its bottom.
constexpr int16_t TitleBarHeight = 21;
/// A title box is a square button with a 9 by 9 picture.
///@{
constexpr int16_t TitleBoxSize = 15;
constexpr int16_t TitleBoxIconSize = 9;
///@}
/// The title is cut so that this much of the bar's width stays free.
constexpr int16_t TitleMargin = 20;

/// The bar along the top of a standard window that shows its title and moves the window when dragged.
class TTitleBar : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TTitleBar);

    char* title;  ///< owned copy, or null

    TTitleBar();  ///< the default form, which the class register and the loader build
    /// Placed at (x, y) with the width given and a height of 21 whatever height is passed.
    ///@{
    TTitleBar(int16_t x, int16_t y, int16_t width, int16_t height, const char* title);
    TTitleBar(const TRect& rect, const char* title);
    ///@}
    ~TTitleBar() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Redraws on cmSelected and cmDeselected (not consumed); a left press inside drags the window.
    int16_t HandleEvent(TEvent& event) override;
    /// Dark grey while its window is selected, black otherwise, with the title in bold, cut to fit.
    void Draw(const TRect& clip) override;
    /// Moves the top of the parent's client rectangle below the bar.
    void ParentChanged(const TRect& parentClient) override;

    /// Replaces the title with a copy of text (null for none) and redraws the bar.
    void SetTitle(const char* text);

    TTitleBar(const TTitleBar&) = delete;
    TTitleBar& operator=(const TTitleBar&) = delete;

private:
    void InitTitleBar();
    int16_t DragWindow(TEvent& event);
};

/// A small square button at the right end of a title bar that acts on its window.
class TTitleBox : public TStdButton {
public:
    KAVRO_CLASS_MEMBERS(TTitleBox);

    TLink<TWindow> window;  ///< the window the box acts on; not owned, not stored; none once it is destroyed

    TTitleBox();  ///< the default form, which the class register and the loader build
    /// A 15 by 15 button at (x, y) with style 0, no caption and the icon, which the box takes over.
    TTitleBox(int16_t x, int16_t y, TWindow* window, int16_t command, uint16_t hotKey, TScreenBitmap* icon);
    ~TTitleBox() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Posts command with the window as the event's object.
    void Click() override;

    /// The window the box acts on: window when set, else the nearest window above the box (a box read
    /// back from a stream has no window of its own).
    TWindow* TargetWindow();
};

/// The title box that closes its window (cmCloseWindow, also Alt+F3), when the window's CanClose agrees.
class TCloseBox : public TTitleBox {
public:
    TCloseBox(int16_t x, int16_t y, TWindow* window);  ///< the box at (x, y) of the title bar, for window
    ~TCloseBox() override;  ///< destroys the object with its children and what it owns
};

/// The title box that posts cmReduce for its window; what that does is the program's to decide.
class TReduceBox : public TTitleBox {
public:
    TReduceBox(int16_t x, int16_t y, TWindow* window);  ///< the box at (x, y) of the title bar, for window
    ~TReduceBox() override;  ///< destroys the object with its children and what it owns
};

/// The title box that posts cmEnlarge for its window (also F5); what that does is the program's to decide.
class TEnlargeBox : public TTitleBox {
public:
    TEnlargeBox(int16_t x, int16_t y, TWindow* window);  ///< the box at (x, y) of the title bar, for window
    ~TEnlargeBox() override;  ///< destroys the object with its children and what it owns
};

/// The 9 by 9 pictures of the three boxes (library colour indexes, row by row).
///@{
extern const int8_t CloseBoxPicture[TitleBoxIconSize * TitleBoxIconSize];
extern const int8_t ReduceBoxPicture[TitleBoxIconSize * TitleBoxIconSize];
extern const int8_t EnlargeBoxPicture[TitleBoxIconSize * TitleBoxIconSize];
///@}

}  // namespace kavro
