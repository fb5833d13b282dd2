// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

// What a button shows with and without the focus. The face is read halfway down, just inside
// each side, where neither the caption nor a border reaches.
struct ButtonLook {
    QColor face;
    QColor focusedFace;
    bool focusShows = false; // the focused button looks different somewhere
};

inline ButtonLook lookOf(QPushButton* button)
{
    auto faceOf = [button](const QImage& image) {
        const QColor left = image.pixelColor(6, button->height() / 2);
        const QColor right = image.pixelColor(button->width() - 7, button->height() / 2);
        return left == right ? left : QColor();
    };
    button->clearFocus();
    EXPECT_FALSE(button->hasFocus());
    const QImage plain = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button->hasFocus());
    const QImage focused = button->grab().toImage();
    return { faceOf(plain), faceOf(focused), plain != focused };
}
