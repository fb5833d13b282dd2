#pragma once

class ScreenRegistry;
class WordStore;

// Gives the registry the password window and the add-word screen.
void addEditorScreens(ScreenRegistry& registry, WordStore& store);
