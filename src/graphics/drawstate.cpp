/*
 * Saves the drawing state around a piece of drawing and puts it back afterwards: the kit's target
 * and clip box, a zone's origin, colour and write mode, and the settings of the two shared fonts.
 * TDrawScope ties this to a block, saving before BeginDraw and restoring after EndDraw, so scopes
 * must end in the reverse order of their start.
 */
#include "graphics/drawstate.h"

#include "graphics/fonts.h"
#include "graphics/zone.h"

namespace kavro {

namespace {

TFontState SaveFont(TFont* font) {
    TFontState state;
    if (!font) return state;
    state.font = font;
    state.textOption = font->textOption;
    state.underline = font->underline;
    state.engraved = font->engraved;
    return state;
}

// Only into the font the settings came from: a font closed and made again since has settings of its own.
void RestoreFont(TFont* font, const TFontState& state) {
    if (!font || state.font != font) return;
    font->textOption = state.textOption;
    font->underline = state.underline;
    font->engraved = state.engraved;
}

}  // namespace

TDrawState SaveDrawState(const TZone* zone) {
    TDrawState state;
    GrContext* target = GrCurrentContext();
    // The screen is stored as null, which GrSetContext takes to mean the screen.
    state.context = target == GrScreenContext() ? nullptr : target;
    GrGetClipBox(&state.clipX1, &state.clipY1, &state.clipX2, &state.clipY2);
    if (zone) {
        state.hasZone = true;
        state.origin = zone->origin;
        state.colour = zone->colour;
        state.writeMode = zone->writeMode;
    }
    state.systemFont = SaveFont(SystemFont);
    state.fixedFont = SaveFont(FixedFont);
    return state;
}

void RestoreDrawState(TZone* zone, const TDrawState& state) {
    // The target goes first, because the clip box set next applies to the current context.
    GrSetContext(state.context);
    if (state.clipX1 <= state.clipX2 && state.clipY1 <= state.clipY2)
        GrSetClipBox(state.clipX1, state.clipY1, state.clipX2, state.clipY2);
    else
        // The kit puts reversed corners in order, so an empty box is given as one wholly off the context.
        GrSetClipBox(-2, -2, -1, -1);
    // A state saved without a zone holds no zone settings, so it leaves the zone's fields alone.
    if (zone && state.hasZone) {
        zone->origin = state.origin;
        zone->colour = state.colour;
        zone->writeMode = state.writeMode;
    }
    RestoreFont(SystemFont, state.systemFont);
    RestoreFont(FixedFont, state.fixedFont);
}

TDrawScope::TDrawScope(TZone* zone_) : zone(zone_), saved(SaveDrawState(zone_)) {
    if (zone) zone->BeginDraw();
}

TDrawScope::~TDrawScope() {
    // EndDraw runs before the restore, so whatever it changes in the saved settings is
    // overwritten.
    if (zone) zone->EndDraw();
    RestoreDrawState(zone, saved);
}

// The rectangle is relative to the zone's origin at the time of the call, or to (0, 0) without a
// zone. It replaces the clip box rather than narrowing it, and the destructor brings the saved one
// back.
void TDrawScope::ClipTo(const TRect& local) {
    const TPoint at = zone ? zone->origin : TPoint(0, 0);
    const TRect screen = local + at;
    GrSetClipBox(screen.a.x, screen.a.y, screen.b.x, screen.b.y);
}

void TDrawScope::ClipToScreen() { GrSetClipBox(0, 0, GrMaxX(), GrMaxY()); }

}  // namespace kavro
