// The gallery's program: its application (gallery.h) run until the user quits.
#include "gallery.h"

int main(int argc, char** argv) {
    (void)argc;
    NameGallery();
    TApp* app = new TGalleryApp(argv[0]);
    app->Run();
    delete app;
    return 0;
}
