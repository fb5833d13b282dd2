// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-seed WORDLIST OUTDIR
//
// Builds the word list an installation starts with: reads a plain list of words (UTF-8, one
// word a line; blank lines and lines starting with '#' are skipped) and writes OUTDIR/stat.dat
// and OUTDIR/words.txt through the store, so the files hold exactly what the game reads.
// Words are stored in upper case, as the word editor stores them, so every letter can be
// guessed. Prints nothing on success.

#include "files/file_handle.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/word_store.h"
#include "text/characters.h"
#include "text/new_word.h"

#include <QDir>
#include <QFile>
#include <QStringConverter>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>

namespace {

void fail(const QString& text) { std::fprintf(stderr, "wordrop-seed: %s\n", qUtf8Printable(text)); }

// Follows "FILE:LINE: "WORD"".
QString refusalText(const NewWordVerdict& verdict)
{
    switch (*verdict.refusal) {
    case NewWordVerdict::Refusal::TooLong:
        return QStringLiteral("has %1 characters; a word has at most %2")
            .arg(verdict.length)
            .arg(characters::MaxPerWord);
    case NewWordVerdict::Refusal::Empty:
        return QStringLiteral("is empty");
    case NewWordVerdict::Refusal::Invisible:
        return QStringLiteral("holds the invisible character %1, which a player cannot type")
            .arg(verdict.character);
    case NewWordVerdict::Refusal::Unstorable:
        return QStringLiteral("holds \"%1\", which the word list cannot store")
            .arg(verdict.character);
    case NewWordVerdict::Refusal::UnguessableDigit:
        return QStringLiteral("holds the digit %1, which the game never takes as a guess, so no "
                              "game could be won on it")
            .arg(verdict.character);
    }
    return {};
}

struct Word {
    int line;
    QString text;
};

std::optional<QList<Word>> readList(const QString& listPath)
{
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("%1: %2").arg(listPath, file.errorString()));
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    if (utf8.hasError()) {
        fail(QStringLiteral("%1: not valid UTF-8").arg(listPath));
        return std::nullopt;
    }

    QList<Word> words;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = int(i + 1);
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Judged and upper-cased by the rule the word editor uses, so the two accept the same
        // words and store them alike. Checked before the store is asked, so that a bad word
        // stops the tool before it has written anything.
        const NewWordVerdict verdict = judgeNewWord(trimmed);
        if (verdict.refusal) {
            fail(QStringLiteral("%1:%2: \"%3\" %4")
                     .arg(listPath)
                     .arg(line)
                     .arg(characters::forDisplay(trimmed), refusalText(verdict)));
            return std::nullopt;
        }
        words.append({ line, verdict.word });
    }
    if (words.isEmpty()) {
        fail(QStringLiteral("%1: the list holds no words").arg(listPath));
        return std::nullopt;
    }
    return words;
}

// Removes a file of the working directory through the same calls as the store; a file that is
// not there is no failure.
bool removeFile(const char* name)
{
    const FileHandle folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = errno;
    if (folder.isOpen()) {
        if (SystemCalls::real()->unlinkat(folder.get(), name, 0) == 0)
            return true;
        error = errno;
        if (error == ENOENT)
            return true;
    }
    fail(QStringLiteral("cannot remove the old %1 in %2 (%3)")
             .arg(QString::fromLatin1(name), QDir::currentPath(), systemErrorText(error)));
    return false;
}

bool writeList(const QString& listPath, const QList<Word>& words)
{
    const WordStore store = WordStore::inWorkingDirectory();
    // The list is built from scratch: records of an older list must not survive past the end.
    if (!removeFile(WordStore::WordsFileName))
        return false;

    Result<WordsFile> wordsFile = store.openWords();
    if (!wordsFile) {
        fail(wordsFile.error().text);
        return false;
    }
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Status written = wordsFile.value().writeWord(int(i + 1), words[i].text);
        if (!written) {
            fail(QStringLiteral("%1:%2: %3")
                     .arg(listPath)
                     .arg(words[i].line)
                     .arg(written.error().text));
            return false;
        }
    }
    wordsFile.value().close();

    const Status counted = store.writeCount(int(words.size()));
    if (!counted) {
        fail(counted.error().text);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wordrop-seed WORDLIST OUTDIR\n");
        return 2;
    }
    // The list is read before the working directory moves, so a relative path means what it
    // meant to the caller.
    const QString listPath = QFile::decodeName(argv[1]);
    const QString outDir = QFile::decodeName(argv[2]);

    const std::optional<QList<Word>> words = readList(listPath);
    if (!words)
        return 1;

    if (!QDir().mkpath(outDir) || !QDir::setCurrent(outDir)) {
        fail(QStringLiteral("cannot use the directory %1").arg(outDir));
        return 1;
    }
    if (!writeList(listPath, *words)) {
        // No half-built list is left for the build to pick up.
        removeFile(WordStore::WordsFileName);
        removeFile(WordStore::CountFileName);
        return 1;
    }
    return 0;
}
