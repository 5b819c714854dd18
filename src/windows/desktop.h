/// \file
/// The desktop: the root zone over the whole screen, parent of the windows and the menu bar, and the one
/// place where damaged rectangles are collected and repainted when the main loop is idle.
#pragma once
#include <cstdint>

#include "core/geometry.h"
#include "core/event.h"
#include "mechanism/screenzone.h"
#include "graphics/zone.h"

namespace kavro {

/// The zone over the whole screen that holds the windows and the menu bar, and repaints what is damaged.
class TDesktop : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TDesktop);

    TScreenZone* damage;  ///< damaged rectangles in screen coordinates since the last Update; may overlap

    /// Covers ScreenRect, selected, with the whole screen damaged so the first Update paints it all;
    /// becomes Desktop, unless it is read from an object stream (LoadingObjects).
    TDesktop();
    ~TDesktop() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// The plain unlink: the desktop has no zone above it to repaint.
    void Remove() override;
    /// The zone's Add, then the child's InvalidateAll and a cmMouseRefresh so the shell finds the zone
    /// under the mouse again. The desktop destroys its children: one not made with new is refused with a
    /// trace line.
    void Add(TAtom* child) override;
    /// cmRepaint, cmCloseWindow (a window whose CanClose agrees is destroyed, after cmWindowClosed with
    /// object = the window was dispatched from the shell above: see TWindow), and the repaint on evNothing (which goes on through the tree), where the running
    /// desktop also answers the kit's repaint request (GrRepaintRequested).
    int16_t HandleEvent(TEvent& event) override;
    /// Black over the clip rectangle.
    void Draw(const TRect& clip) override;
    /// Appends the rectangle (screen coordinates) to the damage list, unmerged.
    void Invalidate(const TRect& rect) override;
    /// The damage becomes the whole screen.
    void InvalidateAll() override;
    /// Normalises the damage, paints each rectangle from the desktop down, and empties the list.
    void Update() override;
    /// The desktop's coordinates are the screen's.
    void MakeGlobal(const TPoint& point, TPoint& out) override;
    /// The desktop's coordinates are the screen's: out is point.
    void MakeLocal(const TPoint& point, TPoint& out) override;
    /// The zone's regions, then every child's, first to last.
    void UpdateRegions() override;
};

/// The running desktop (null when there is none).
extern TDesktop* Desktop;

/// The hundredths that may pass, with no input, before the program has work to do: the shell's answer
/// (TShell::HundredthsUntilDue), 0 when the desktop has damage to repaint (the next turn paints it without a
/// wait), or -1 when there is no desktop in a shell (nothing is known: the kit's short wait). The desktop gives
/// it to the kit as its idle hook, so that an idle program sleeps until then instead of waking a hundred times
/// a second.
int32_t IdleHundredths();

/// \cond internal
/// Runs zone (taken over and destroyed) as a modal dialog on the desktop under shell: data handed in first
/// and filled back on cmOK. The command that ended the run; 0 when there is no desktop or no shell, and for a
/// zone that has a parent already or was not made with new, which is refused (a trace line) and left as it
/// is. A zone the program destroys during its run ends it (see TShell::Exec) and is not destroyed again.
///@{
class TShell;
int32_t ExecOnDesktop(TShell* shell, TZone* zone, void* data);
///@}
/// \endcond

/// After zone moved or changed size: the regions of the whole desktop (every window cuts those below it), or
/// of its parent when there is no desktop.
void RebuildRegionsAround(TZone* zone);

}  // namespace kavro
