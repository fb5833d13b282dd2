/*
 * Hands the registry factories, not finished screens, so neither screen is built here.
 */
#include "editor/editor_screens.h"

#include "editor/create.h"
#include "editor/form1.h"
#include "shell/screen_registry.h"

#include <memory>

void addEditorScreens(ScreenRegistry& registry, WordStore& store)
{
    addEditorScreens(registry, store, EditorPassword::Locations::standard());
}

void addEditorScreens(
    ScreenRegistry& registry, WordStore& store, EditorPassword::Locations locations)
{
    // The captured copy stays valid after this call returns.
    registry.setFactory(ScreenId::Password, [locations](ScreenRegistry& screens) {
        return std::make_unique<Form1>(screens, EditorPassword(locations, &EditorPassword::verify));
    });
    // Create keeps this reference too, so the store must outlive both the factory and the screen.
    registry.setFactory(ScreenId::Editor,
        [&store](ScreenRegistry& screens) { return std::make_unique<Create>(screens, store); });
}
