/// \file
/// Tool windows and phase windows. A tool window is a standard window that opens on a cascade, each one 30
/// pixels right of and 20 below the one before, and gives its place back when it goes. A phase window is a
/// small tool window with a message and a percentage gauge; the phase functions open one per nested phase
/// of a long piece of work, move its gauge and close it again.
#pragma once
#include <cstdint>

#include "frames/stdwindow.h"

namespace kavro {

class TGauge;

/// The cascade's step, and where it starts.
///@{
constexpr int16_t CascadeStepX = 30;
constexpr int16_t CascadeStepY = 20;
constexpr int16_t CascadeStart = 10;
///@}
/// Pixels between the menu bar's bottom and a cascade that starts below it.
constexpr int16_t CascadeMenuGap = 5;
/// Deepest nesting of phases that get a window; deeper ones are only counted.
constexpr int16_t PhaseStackSize = 20;

/// \cond internal
extern int16_t ToolWindowNextX;  ///< where the next tool window opens
extern int16_t ToolWindowNextY;
extern int16_t PhasesEnabled;    ///< 1 once the application has a desktop to show phase windows on
extern int16_t PhaseDepth;       ///< phases begun and not ended
class TPhaseWindow;
extern TPhaseWindow* PhaseStack[PhaseStackSize];  ///< the window of each level, 0 the outermost; none possible
/// \endcond

/// A standard window that opens on a cascade, each one below and right of the one before.
class TToolWindow : public TStdWindow {
public:
    KAVRO_CLASS_MEMBERS(TToolWindow);

    /// 1 when this window took a cascade place (only the full constructor does): only then does it give
    /// one back.
    uint8_t cascadePlace;
    /// The place the window took, and the cascade's next place as the window found it (they differ when the
    /// cascade started again at the top left for it). Neither is stored.
    struct Place {
        TPoint at;      ///< the place the window took
        TPoint before;  ///< the cascade's next place as the window found it
    };
    Place cascade;  ///< this window's place on the cascade

    /// Takes no cascade place (the form the class register and the loader use).
    TToolWindow();
    /// At the cascade's next place, with no frame extras; the cascade moves on. When the window would not
    /// lie wholly on the screen there, or would cover the menu bar, the cascade starts again at the top left,
    /// below the menu bar.
    TToolWindow(int16_t width, int16_t height, const char* title);
    /// Gives the cascade place back, if it took one.
    ~TToolWindow() override;

    TAtom* Build() override;

private:
    /// At the place the cascade handed out.
    TToolWindow(const Place& place, int16_t width, int16_t height, const char* title);
};

/// A small tool window that shows a message and a gauge while a phase of long work goes on.
class TPhaseWindow : public TToolWindow {
public:
    KAVRO_CLASS_MEMBERS(TPhaseWindow);

    TLink<TGauge> gauge;  ///< a child; none in a default window, nor once it is destroyed

    TPhaseWindow();  ///< the default form, which the class register and the loader build
    /// "Execution...", 200 by 90, the message in a label and the gauge below it.
    explicit TPhaseWindow(const char* message);
    /// Leaves the phase stack, if it stands there.
    ~TPhaseWindow() override;

    TAtom* Build() override;

    /// The gauge's percentage (0..100; anything else is ignored).
    void SetProgress(int16_t percent);
};

/// The phase functions, for applications: a window per nested phase while phases are enabled.
///@{
void PhaseBegin(const char* message);
void PhaseProgress(int16_t percent);
void PhaseEnd();
///@}
/// Called by the application's start once the desktop exists.
void EnablePhases();

}  // namespace kavro
