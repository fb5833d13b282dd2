// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gallows at twice the scale, as on a high-density display: a program of its own, since the
// scale is set before the application starts. The offscreen screen is made large enough for the
// whole layout at that scale (the default 800 × 800 would hold only 400 × 400 of it).

#include "game/shapes.h"
#include "game_screen_fixture.h"
#include "shell/layout.h"

#include <QApplication>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class ScaledLinesTest : public testing::Test, public GameScreen { };

// How many device pixels of the colour lie along the line through the point, across the line.
int thickness(const QImage& image, QPoint at, bool vertical, const QColor& colour)
{
    int count = 0;
    for (int d = -6; d <= 6; ++d) {
        const QPoint p = vertical ? at + QPoint(d, 0) : at + QPoint(0, d);
        if (image.rect().contains(p) && image.pixelColor(p) == colour)
            ++count;
    }
    return count;
}

TEST_F(ScaledLinesTest, GallowsLinesAreOneLogicalPixelWide)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "the scale was not set before the start";
    dir.writeList({ "CAT" });
    start();
    ASSERT_NE(game, nullptr);
    const QImage image = game->grab().toImage();
    ASSERT_EQ(image.devicePixelRatio(), 2.0);

    const struct {
        const char* name;
        bool vertical;
    } lines[] = { { "Line1", true }, { "Line3", false }, { "plat1", false } };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        auto* shape = game->findChild<LineShape*>(QString::fromLatin1(line.name));
        ASSERT_NE(shape, nullptr);
        // The middle of the line, in the image's device pixels.
        const QPoint middle = (shape->from() + shape->to()) / 2 * 2;
        EXPECT_EQ(thickness(image, middle, line.vertical, layout::paletteText()), 2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" WORDROP_SCALED_SCREEN);
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
