// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout.h"

#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Each face the screens name is shown by its installed family, found at once: the font asks
// for that family alone, and the family asked for is the one the font database gives, so no
// search for stand-ins of a missing family happens.
TEST(LayoutTest, EachFaceIsAFontOfItsInstalledFamilyAskedForByName)
{
    const struct {
        const char* face;
        qreal points;
        bool bold;
        bool italic;
        const char* family;
    } cases[] = {
        { "MS Sans Serif", 8.25, true, false, "Liberation Sans" },
        { "MS Sans Serif", 9.75, false, false, "Liberation Sans" },
        { "Times New Roman", 75, true, false, "Liberation Serif" },
        { "Script", 18, true, true, "Dancing Script" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_TRUE(QFont::substitutes(QString::fromLatin1(c.face)).isEmpty());

        const QFont font = layout::font(QString::fromLatin1(c.face), c.points, c.bold, c.italic);
        EXPECT_EQ(font.families(), QStringList { QString::fromLatin1(c.family) });
        const QFontInfo resolved(font);
        EXPECT_EQ(resolved.family(), c.family);
        EXPECT_TRUE(resolved.exactMatch());
        EXPECT_DOUBLE_EQ(resolved.pointSizeF(), c.points);
        EXPECT_EQ(resolved.bold(), c.bold);
        EXPECT_EQ(resolved.italic(), c.italic);
    }
}

// A message box names no font: it shows its text in the screens' face ("MS Sans Serif", the
// installed Liberation Sans), not in whatever family the font configuration gives first, which
// is a fixed-width one on a machine holding only the package and what it depends on.
TEST(LayoutTest, AMessageBoxShowsItsTextInTheScreensProportionalFace)
{
    QMessageBox box;
    box.setText(QStringLiteral("Are you sure you want to add koala"));
    const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(text, nullptr);
    const QFontInfo shown(text->font());
    EXPECT_EQ(shown.family().toStdString(), "Liberation Sans");
    EXPECT_FALSE(shown.fixedPitch());
}

} // namespace
