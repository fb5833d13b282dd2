#include "editor/editor_screens.h"

void addEditorScreens(ScreenRegistry&, WordStore&) { }
