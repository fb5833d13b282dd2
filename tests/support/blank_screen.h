#pragma once

#include "shell/screen.h"

namespace doubles {

// Stands for a screen that the screen under test only shows and hides.
class BlankScreen final : public Screen {
public:
    using Screen::Screen;
};

} // namespace doubles
