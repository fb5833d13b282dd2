// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target once on each file it is given, and on each file of each directory it is
// given, without libFuzzer: the test suite replays the kept corpus this way.

#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
        return 2;
    }

    // Everything is read first: the target moves the working directory.
    struct Input {
        QString path;
        QByteArray bytes;
    };
    std::vector<Input> inputs;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo given(QFile::decodeName(argv[i]));
        QStringList paths;
        if (given.isDir()) {
            for (const QFileInfo& entry :
                QDir(given.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name))
                paths << entry.absoluteFilePath();
        } else {
            paths << given.absoluteFilePath();
        }
        for (const QString& path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(
                    stderr, "%s: %s\n", qUtf8Printable(path), qUtf8Printable(file.errorString()));
                return 1;
            }
            inputs.push_back({ path, file.readAll() });
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }

    for (const Input& input : inputs) {
        // A failing property aborts with its reason; the name says which input it was.
        std::fprintf(stderr, "%s\n", qUtf8Printable(input.path));
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.bytes.constData()),
            std::size_t(input.bytes.size()));
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
