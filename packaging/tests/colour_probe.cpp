// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tells whether a picture holds each of some exact colours: a rendered icon file, or what the
// X display in $DISPLAY shows right now. Exits 0 when every colour is there, 1 when one is
// missing (the picture may simply not be painted yet), 2 when there is no picture at all.
//
//   colour_probe screen RRGGBB...
//   colour_probe image FILE WIDTHxHEIGHT RRGGBB...

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int AllThere = 0;
constexpr int Missing = 1;
constexpr int NoPicture = 2;

int usage()
{
    std::fputs("usage: colour_probe screen RRGGBB...\n"
               "       colour_probe image FILE WIDTHxHEIGHT RRGGBB...\n",
        stderr);
    return NoPicture;
}

int check(const QImage& picture, const QStringList& colours)
{
    QSet<QRgb> present;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            present.insert(line[x] | 0xFF000000u);
    }
    int status = AllThere;
    for (const QString& name : colours) {
        const QColor colour = QColor::fromString(u'#' + name);
        if (!colour.isValid()) {
            std::fprintf(stderr, "colour_probe: %s is not a colour\n", qPrintable(name));
            return NoPicture;
        }
        if (!present.contains(colour.rgb())) {
            std::fprintf(stderr, "colour_probe: no #%s pixel\n", qPrintable(name));
            status = Missing;
        }
    }
    return status;
}

int probeScreen(int argc, char** argv, const QStringList& colours)
{
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return NoPicture;
    const QImage shot = screen->grabWindow(0).toImage();
    if (shot.isNull()) {
        std::fputs("colour_probe: the screen cannot be read\n", stderr);
        return NoPicture;
    }
    return check(shot, colours);
}

int probeImage(const QString& file, const QString& sizeText, const QStringList& colours)
{
    const QImage picture(file);
    if (picture.isNull()) {
        std::fprintf(stderr, "colour_probe: %s is not a picture\n", qPrintable(file));
        return NoPicture;
    }
    const QString actual = QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    if (actual != sizeText) {
        std::fprintf(stderr, "colour_probe: %s is %s, not %s\n", qPrintable(file),
            qPrintable(actual), qPrintable(sizeText));
        return Missing;
    }
    return check(picture, colours);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() >= 2 && args[0] == QLatin1String("screen"))
        return probeScreen(argc, argv, args.mid(1));
    if (args.size() >= 4 && args[0] == QLatin1String("image"))
        return probeImage(args[1], args[2], args.mid(3));
    return usage();
}
