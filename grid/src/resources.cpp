// vumo's resources: the main menu, the menu help strings, the icon and the two dialogs.
#include "win32/resources.h"
#include "vumo/about.h"
#include "vumo/main_window.h"
#include "vumo/options.h"

// Hands the win32 layer what is looked up by id later, so it has to run before the menu, the icon
// or a dialog is asked for. The dialogs are registered by their own two functions, called last.
void registerVumoResources() {
    using win32::MenuItemTemplate;
    // The top entries have children and id 0; the entries with an empty child list carry the
    // command ids.
    win32::registerMenu(
        IDR_MAIN_MENU,
        {MenuItemTemplate{"&File",
                          0,
                          {MenuItemTemplate{"&New Game", IDM_NEW_GAME, {}},
                           MenuItemTemplate{"&Options...", IDM_OPTIONS, {}}, win32::menuSeparator(),
                           MenuItemTemplate{"E&xit", IDM_EXIT, {}}}},
         MenuItemTemplate{"&Help",
                          0,
                          {MenuItemTemplate{"&About", IDM_ABOUT, {}},
                           MenuItemTemplate{"&Contents", IDM_HELP_CONTENTS, {}}}}});
    // Each help string is registered under the id of the menu command it describes.
    win32::registerString(IDM_NEW_GAME, "Starts a new game");
    win32::registerString(IDM_OPTIONS, "Brings up options dialog");
    win32::registerString(IDM_EXIT, "Exits the program");
    win32::registerString(IDM_ABOUT, "Brings up about box");
    win32::registerString(IDM_HELP_CONTENTS, "Brings up help file");
    win32::registerIcon(IDI_APP, ":/vumo/icon.svg", 32, 32);
    registerOptionsResources();
    registerAboutResources();
}
