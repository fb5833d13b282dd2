#pragma once

#include "editor/editor_password.h"

class ScreenRegistry;
class WordStore;

// Gives the registry the password window and the add-word screen. The password is read from
// the standard places unless others are given.
void addEditorScreens(ScreenRegistry& registry, WordStore& store);
void addEditorScreens(
    ScreenRegistry& registry, WordStore& store, EditorPassword::Locations locations);
