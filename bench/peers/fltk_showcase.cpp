// The showcase window of tests/quindle_showcase rebuilt with FLTK 1.3, to measure side by side: a 640x480 window
// with a black desktop, the vertical menu bar at its top left (File opens a pull-down with hot keys, a
// separator, a disabled entry and a pull-down of its own; Quit; Ask runs a Yes/No question), and a standard
// window at (170, 120), 300x150, with its title bar, title boxes and corners, OK, Cancel and a disabled
// button. The standard window is dragged by its title bar as an outline and moved where it is let go.
// Cancel and OK only say so on standard output; Alt+Q or Quit ends the program.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

// The showcase's colours in 16 colours: black desktop, the light, mid and dark greys, white.
const Fl_Color kBlack = fl_rgb_color(0, 0, 0);
const Fl_Color kLight = fl_rgb_color(200, 200, 200);
const Fl_Color kMid = fl_rgb_color(140, 140, 140);
const Fl_Color kDark = fl_rgb_color(70, 70, 70);
const Fl_Color kWhite = fl_rgb_color(255, 255, 255);

// A raised frame: light top and left, dark bottom and right.
void Raised(int x, int y, int w, int h) {
    fl_color(kLight);
    fl_xyline(x, y, x + w - 1);
    fl_yxline(x, y, y + h - 1);
    fl_color(kDark);
    fl_xyline(x, y + h - 1, x + w - 1);
    fl_yxline(x + w - 1, y, y + h - 1);
}

// The standard window inside the desktop: frame, four corners, a title bar with three title boxes and the
// client area; the title bar drags the window as an outline.
class ShowcaseWindow : public Fl_Group {
public:
    ShowcaseWindow(int x, int y) : Fl_Group(x, y, 300, 150) {
        box(FL_NO_BOX);
        auto button = [](int bx, int by, const char* label) {
            Fl_Button* b = new Fl_Button(bx, by, 80, 23, label);
            b->box(FL_UP_BOX);
            b->down_box(FL_DOWN_BOX);
            b->color(kMid);
            b->labelfont(FL_HELVETICA);
            b->labelsize(12);
            return b;
        };
        Fl_Button* ok = button(x + 15, y + 110, "OK  @returnarrow");
        ok->callback([](Fl_Widget*, void*) { std::puts("window command OK"); });
        Fl_Button* cancel = button(x + 105, y + 110, "Cancel  X");
        cancel->callback([](Fl_Widget*, void*) { std::puts("window command Cancel"); });
        Fl_Button* disabled = button(x + 195, y + 110, "&Disabled");
        disabled->deactivate();
        end();
    }

protected:
    void draw() override {
        const int X = x(), Y = y(), W = w(), H = h();
        // Frame and corners.
        fl_color(kDark);
        fl_rectf(X + 2, Y + 2, W - 4, H - 4);
        fl_color(kMid);
        fl_rectf(X + 4, Y + 25, W - 8, H - 29);
        const int corner = 10;
        for (int cx : {X, X + W - corner})
            for (int cy : {Y, Y + H - corner}) {
                fl_color(kMid);
                fl_rectf(cx, cy, corner, corner);
                Raised(cx, cy, corner, corner);
            }
        // Title bar, its text and boxes.
        fl_color(kDark);
        fl_rectf(X + 4, Y + 4, W - 8, 21);
        fl_color(kMid);
        fl_xyline(X + 4, Y + 4, X + W - 5);
        fl_font(FL_HELVETICA_BOLD, 12);
        fl_color(kWhite);
        fl_draw("Showcase window", X + 4, Y + 4, W - 8, 21, FL_ALIGN_CENTER);
        for (int i = 0; i < 3; i++) {
            const int bx = X + W - 58 + i * 17;
            fl_color(kMid);
            fl_rectf(bx, Y + 8, 15, 14);
            Raised(bx, Y + 8, 15, 14);
            fl_color(kBlack);
            if (i == 2) {
                fl_line(bx + 3, Y + 11, bx + 11, Y + 18);
                fl_line(bx + 11, Y + 11, bx + 3, Y + 18);
            } else {
                fl_rect(bx + 3 + i, Y + 11, 8 - i, 7);
            }
        }
        draw_children();
    }

    int handle(int event) override {
        switch (event) {
        case FL_PUSH:
            if (Fl::event_y() < y() + 25 && Fl::event_x() < x() + w() - 60) {
                dragging_ = true;
                dx_ = Fl::event_x() - x();
                dy_ = Fl::event_y() - y();
                ox_ = x();
                oy_ = y();
                return 1;
            }
            break;
        case FL_DRAG:
            if (dragging_) {
                ox_ = Fl::event_x() - dx_;
                oy_ = Fl::event_y() - dy_;
                window()->make_current();
                fl_overlay_rect(ox_, oy_, w(), h());
                return 1;
            }
            break;
        case FL_RELEASE:
            if (dragging_) {
                dragging_ = false;
                window()->make_current();
                fl_overlay_clear();
                position(ox_, oy_);
                window()->redraw();
                return 1;
            }
            break;
        }
        return Fl_Group::handle(event);
    }

private:
    bool dragging_ = false;
    int dx_ = 0, dy_ = 0, ox_ = 0, oy_ = 0;
};

Fl_Menu_Item fileMenu[] = {
    {"&Open", FL_F + 3, nullptr, nullptr, 0, 0, FL_HELVETICA, 12, 0},
    {"&Save", FL_ALT + 's', nullptr, nullptr, FL_MENU_DIVIDER, 0, FL_HELVETICA, 12, 0},
    {"&Print", FL_ALT + 'p', nullptr, nullptr, FL_MENU_INACTIVE, 0, FL_HELVETICA, 12, 0},
    {"&More", 0, nullptr, nullptr, FL_SUBMENU, 0, FL_HELVETICA, 12, 0},
    {"&Innermost", FL_F + 10, nullptr, nullptr, 0, 0, FL_HELVETICA, 12, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
    {nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0},
};

// File opens its pull-down at its right.
void OnFile(Fl_Widget* entry, void*) {
    fileMenu->popup(entry->x() + entry->w(), entry->y());
}

void OnQuit(Fl_Widget*, void*) { std::exit(0); }

void OnAsk(Fl_Widget*, void*) {
    const int answer = fl_choice("Yes or no?", "&No", "&Yes", nullptr);
    std::printf("question answered %d\n", answer);
}

// An entry of the vertical menu bar: flat, black text on the mid grey, its label at the left.
template <class Base>
Base* Entry(int y, const char* label) {
    Base* entry = new Base(10, y, 73, 20, label);
    entry->box(FL_FLAT_BOX);
    entry->color(kMid);
    entry->labelfont(FL_HELVETICA);
    entry->labelsize(12);
    entry->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    return entry;
}


}  // namespace

int main(int argc, char** argv) {
    Fl::scheme("none");
    Fl::background(140, 140, 140);
    Fl::set_color(FL_SELECTION_COLOR, kDark);
    Fl_Double_Window* window = new Fl_Double_Window(640, 480, "Quindle");
    window->color(kBlack);

    // The menu bar: its title, then File (a pull-down), Quit and Ask.
    Fl_Box* frame = new Fl_Box(9, 9, 75, 84);
    frame->box(FL_BORDER_FRAME);
    frame->color(kMid);
    Fl_Box* title = new Fl_Box(10, 10, 73, 20, "Quindle");
    title->box(FL_FLAT_BOX);
    title->color(kBlack);
    title->labelcolor(kLight);
    title->labelfont(FL_HELVETICA);
    title->labelsize(12);
    Fl_Box* under = new Fl_Box(10, 30, 73, 2);
    under->box(FL_FLAT_BOX);
    under->color(kMid);
    Fl_Button* file = Entry<Fl_Button>(32, "&File       >>");
    file->shortcut(FL_ALT + 'f');
    file->callback(OnFile);
    file->clear_visible_focus();
    Fl_Button* quit = Entry<Fl_Button>(52, "&Quit  Alt+Q");
    quit->shortcut(FL_ALT + 'q');
    quit->callback(OnQuit);
    quit->clear_visible_focus();
    Fl_Button* ask = Entry<Fl_Button>(72, "&Ask   Alt+A");
    ask->shortcut(FL_ALT + 'a');
    ask->callback(OnAsk);
    ask->clear_visible_focus();

    new ShowcaseWindow(170, 120);
    window->end();
    window->show(argc, argv);
    return Fl::run();
}
