// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop: starts the game in the folder that holds the player's word list, which it sets up
// with the shipped list on the first run. A failure is written to standard error and shown in
// a message box, since a player who started from the menu sees no terminal.

#include "shell/layout.h"
#include "tools/player_folder.h"
#include "tools/prepare.h"
#include "wordrop_version.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QString>

#include <cerrno>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char Usage[] = "Usage: wordrop [--help | --version]\n";
const char Help[]
    = "Starts the Wordrop word-guessing game in the folder that holds your word list,\n"
      "${XDG_DATA_HOME:-~/.local/share}/wordrop, and puts the default list there on the\n"
      "first run. wordrop-set-password sets the word editor's password, and wordrop-words\n"
      "shows, checks and changes your word list. See wordrop(6).\n";

// The box comes from a child of its own: the launcher itself never makes a QApplication, and
// whatever becomes of the child (with no display Qt aborts it) the launcher's status stays 1.
void showInBox(int argc, char** argv, const QString& text)
{
    // A platform that shows nothing to anyone would leave the box waiting for ever.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal")
        return;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        const rlimit none { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &none);
        QApplication app(argc, argv);
        layout::prepareApplication();
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Wordrop"), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        std::fflush(nullptr);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

int fail(int argc, char** argv, const QString& text)
{
    std::fprintf(stderr, "wordrop: %s\n", qUtf8Printable(text));
    showInBox(argc, argv, text);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const QByteArray argument = argv[1];
        if (argc == 2 && argument == "--version") {
            std::printf("wordrop %s\n", WORDROP_VERSION);
            return 0;
        }
        if (argc == 2 && (argument == "--help" || argument == "-h")) {
            std::printf("%s%s", Usage, Help);
            return 0;
        }
        std::fputs(Usage, stderr);
        return 2;
    }

    const PlayerFolder folder = PlayerFolder::ofThisUser();
    if (folder.path.isEmpty())
        return fail(argc, argv, folder.problem + QLatin1Char('.'));
    const InstalledPaths paths = InstalledPaths::ofThisProgram();
    // The first run starts with the list of the player's spelling, British or American.
    const Prepared prepared
        = Prepared::folder(folder.path, true, paths.listOf(spellingOfThisUser()));
    if (!prepared.failure.isEmpty())
        return fail(argc, argv, prepared.failure);

    const QByteArray where = QFile::encodeName(folder.path);
    if (::chdir(where.constData()) != 0)
        return fail(argc, argv,
            QStringLiteral("The folder for your word list, \"%1\", could not be entered (%2).")
                .arg(folder.path, qt_error_string(errno)));
    // The game itself takes no command line, and no shell stands between.
    const QByteArray program = QFile::encodeName(paths.program);
    char* const gameArguments[] = { const_cast<char*>(program.constData()), nullptr };
    ::execv(program.constData(), gameArguments);
    return fail(argc, argv,
        QStringLiteral("The game program \"%1\" could not be started (%2).")
            .arg(paths.program, qt_error_string(errno)));
}
