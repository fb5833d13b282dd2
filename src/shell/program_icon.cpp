// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_icon.h"

#include "wordrop_build.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

// Each rendering is read by the PNG reader alone: a reader left to find the format itself loads
// every image plugin (gif, ico, jpeg and the jpeg library with it) to ask whether it reads the
// file.
QPixmap rendering(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Waits for the first paint of a window, then posts the call that gives the program its icon.
// Qt paints the whole window before the frame is handed to the window system, and the posted
// call runs only once the event loop takes its next event, after the frame.
class AfterFirstPaint final : public QObject {
public:
    explicit AfterFirstPaint(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { applyProgramIcon(); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }
};

} // namespace

// The sizes window systems ask a window for; each one is decoded for every window at its
// first showing (about 2 ms in all under X), and menus and switchers that want a larger one
// take the installed theme icon through the desktop file name.
QIcon programIcon()
{
    QIcon icon;
    for (int size : build::ProgramIconSizes)
        icon.addPixmap(rendering(QStringLiteral(":/icons/%1x%1/%2.png")
                                     .arg(size)
                                     .arg(QLatin1StringView(build::ApplicationId))));
    return icon;
}

void applyProgramIcon() { QApplication::setWindowIcon(programIcon()); }

void applyProgramIconAfterFirstFrame(QWidget* window) { new AfterFirstPaint(window); }
