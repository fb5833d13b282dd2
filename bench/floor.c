// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// wordrop-floor: the least a program must do for each wordrop-words command, in plain C, as the
// floor the command is measured against. The same reads, writes and syncs in the same order as
// the command (the lock, the count made ready before the records it names, each file synced
// before its rename, the folder synced after), on lists of plain words A to Z, with nothing
// kept but what the job needs: a block of records, the words offered and a table of their
// hashes.
//
//   wordrop-floor                          the bare start: does nothing
//   wordrop-floor make FOLDER N            a list of N words, as the benchmark's lists are
//   wordrop-floor text FILE N FIRST        a text list of the N words from the FIRST-th
//   wordrop-floor word I                   the I-th word, as the list stores it
//   wordrop-floor count|list|check FOLDER
//   wordrop-floor import|replace FOLDER FILE
//   wordrop-floor remove FOLDER WORD
//
// Exits 0 when done, 1 when the list or a word is not what the benchmark makes.

#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

enum { RecordSize = 20, MaxWord = 9, Block = 1 << 20 };

static int folder = -1;

static int mkostempat(int at, char* name, int flags);

static int failed(const char* what)
{
    fprintf(stderr, "wordrop-floor: %s: %s\n", what, strerror(errno));
    return 1;
}

static int writeAll(int fd, const char* bytes, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t done = pwrite(fd, bytes, size, at);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return -1;
        bytes += done;
        size -= (size_t)done;
        at += done;
    }
    return 0;
}

// The word of an index: six letters or more, distinct for each index.
static int wordOf(uint64_t index, char* word)
{
    int size = 0;
    for (int i = 0; i < 6 || index > 0; ++i) {
        word[size++] = (char)('A' + index % 26);
        index /= 26;
    }
    return size;
}

static uint64_t hashOf(const char* bytes, int size)
{
    uint64_t hash = 1469598103934665603ULL;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ (unsigned char)bytes[i]) * 1099511628211ULL;
    hash ^= hash >> 29;
    return hash | 1; // 0 marks a free slot
}

// A set of 64-bit hashes, open addressing: two slots a member at least.
struct Table {
    uint64_t* slots;
    uint64_t mask;
};

static int tableMake(struct Table* table, uint64_t members)
{
    uint64_t size = 16;
    while (size < 2 * members)
        size *= 2;
    table->slots = calloc(size, sizeof *table->slots);
    table->mask = size - 1;
    return table->slots ? 0 : -1;
}

// Whether the hash was there already; puts it in when not.
static int tableInsert(struct Table* table, uint64_t hash)
{
    for (uint64_t at = hash & table->mask;; at = (at + 1) & table->mask) {
        if (table->slots[at] == hash)
            return 1;
        if (table->slots[at] == 0) {
            table->slots[at] = hash;
            return 0;
        }
    }
}

static int tableHolds(const struct Table* table, uint64_t hash)
{
    for (uint64_t at = hash & table->mask;; at = (at + 1) & table->mask) {
        if (table->slots[at] == hash)
            return 1;
        if (table->slots[at] == 0)
            return 0;
    }
}

static long readCount(void)
{
    const int fd = openat(folder, "stat.dat", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[32];
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    close(fd);
    if (got <= 0)
        return -1;
    text[got] = '\0';
    return strtol(text, NULL, 10);
}

// Reads the counted records block by block, calling visit for each; stops at its first
// non-zero answer and returns it.
typedef int (*Visit)(const char* record, long n, void* context);
static int eachRecord(int words, long count, Visit visit, void* context)
{
    static char block[Block];
    long n = 0;
    off_t at = 0;
    while (n < count) {
        const ssize_t got = pread(words, block, Block, at);
        if (got <= 0)
            return -1;
        const long records = got / RecordSize;
        for (long i = 0; i < records && n < count; ++i) {
            const int answer = visit(block + i * RecordSize, ++n, context);
            if (answer)
                return answer;
        }
        at += records * RecordSize;
    }
    return 0;
}

static int lengthOf(const char* record)
{
    return (unsigned char)record[0] | (unsigned char)record[1] << 8;
}

// The count put in place as a new file, synced before its rename.
static int countReady(long count, char* temporary)
{
    strcpy(temporary, ".stat.dat.floor-XXXXXX");
    const int fd = mkostempat(folder, temporary, O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[32];
    const int size = snprintf(text, sizeof text, "%ld\r\n", count);
    if (fchmod(fd, 0644) != 0 || writeAll(fd, text, (size_t)size, 0) != 0 || fsync(fd) != 0) {
        close(fd);
        return -1;
    }
    close(fd);
    return 0;
}

static int syncFolder(void)
{
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int synced = fd >= 0 && fsync(fd) == 0 ? 0 : -1;
    if (fd >= 0)
        close(fd);
    return synced;
}

static int mkostempat(int at, char* name, int flags)
{
    // Six letters of the process's own, tried until one is free.
    static unsigned seed;
    seed = seed * 1103515245u + (unsigned)getpid();
    char* letters = name + strlen(name) - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned value = seed + (unsigned)attempt * 2654435761u;
        for (int i = 0; i < 6; ++i, value /= 26)
            letters[i] = (char)('a' + value % 26);
        const int fd = openat(at, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | flags, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A plain word of the text list, upper-cased into its record; 0 for a blank line, -1 for
// anything the benchmark never offers.
static int recordOf(const char* line, size_t size, char* record)
{
    if (size > 0 && line[size - 1] == '\r')
        --size;
    if (size == 0)
        return 0;
    if (size > MaxWord)
        return -1;
    memset(record, 0, RecordSize);
    record[0] = (char)size;
    for (size_t i = 0; i < size; ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return -1;
        record[2 + i] = c;
    }
    return 1;
}

// The records of a text list, each once, in a growing array; a line a word.
struct Offered {
    char* records;
    long size;
    long room;
    struct Table taken;
};

static int offer(struct Offered* offered, const char* line, size_t size)
{
    char record[RecordSize];
    const int word = recordOf(line, size, record);
    if (word <= 0)
        return word;
    if (tableInsert(&offered->taken, hashOf(record + 2, record[0])))
        return 0;
    if (offered->size == offered->room) {
        offered->room *= 2;
        offered->records = realloc(offered->records, (size_t)offered->room * RecordSize);
        if (!offered->records)
            return -1;
    }
    memcpy(offered->records + offered->size * RecordSize, record, RecordSize);
    ++offered->size;
    return 0;
}

// Reads the text list in blocks, keeping only the line being read and the words.
static int readText(const char* path, struct Offered* offered, long expected)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    offered->size = 0;
    offered->room = 1024;
    offered->records = malloc((size_t)offered->room * RecordSize);
    if (!offered->records || tableMake(&offered->taken, (uint64_t)expected) != 0)
        return -1;
    static char block[65536];
    char line[4096];
    size_t lineSize = 0;
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (block[i] == '\n') {
                if (offer(offered, line, lineSize) != 0)
                    return -1;
                lineSize = 0;
            } else if (lineSize == sizeof line) {
                return -1;
            } else {
                line[lineSize++] = block[i];
            }
        }
    }
    close(fd);
    return offer(offered, line, lineSize) == 0 ? 0 : -1;
}

static int lockedWords(void)
{
    const int words = openat(folder, "words.txt", O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (words < 0 || flock(words, LOCK_EX | LOCK_NB) != 0)
        return -1;
    return words;
}

static int make(long n)
{
    const int words = openat(folder, "words.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (words < 0)
        return failed("words.txt");
    static char block[Block];
    const long perBlock = Block / RecordSize;
    off_t at = 0;
    for (long i = 0; i < n;) {
        long inBlock = 0;
        memset(block, 0, sizeof block);
        for (; inBlock < perBlock && i < n; ++inBlock, ++i) {
            char* record = block + inBlock * RecordSize;
            record[0] = (char)wordOf((uint64_t)i, record + 2);
        }
        if (writeAll(words, block, (size_t)(inBlock * RecordSize), at) != 0)
            return failed("words.txt");
        at += inBlock * RecordSize;
    }
    close(words);
    const int count = openat(folder, "stat.dat", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    char text[32];
    const int size = snprintf(text, sizeof text, "%ld\r\n", n);
    if (count < 0 || writeAll(count, text, (size_t)size, 0) != 0)
        return failed("stat.dat");
    close(count);
    return 0;
}

static int text(const char* path, long n, long first)
{
    FILE* file = fopen(path, "w");
    if (!file)
        return failed(path);
    for (long i = 0; i < n; ++i) {
        char word[16];
        const int size = wordOf((uint64_t)(first + i), word);
        for (int k = 0; k < size; ++k)
            word[k] = (char)(word[k] - 'A' + 'a');
        fwrite(word, 1, (size_t)size, file);
        fputc('\n', file);
    }
    return fclose(file) == 0 ? 0 : failed(path);
}

static int count(void)
{
    const long n = readCount();
    struct stat words;
    if (n < 0 || fstatat(folder, "words.txt", &words, AT_SYMLINK_NOFOLLOW) != 0)
        return failed("the list");
    if (words.st_size / RecordSize < n)
        return 1;
    printf("%ld\n", n);
    return 0;
}

struct Output {
    char bytes[65536];
    size_t size;
};

static int listRecord(const char* record, long n, void* context)
{
    (void)n;
    struct Output* out = context;
    const int size = lengthOf(record);
    if (size > RecordSize - 2)
        return 1;
    if (out->size + (size_t)size + 1 > sizeof out->bytes) {
        if (fwrite(out->bytes, 1, out->size, stdout) != out->size)
            return -1;
        out->size = 0;
    }
    memcpy(out->bytes + out->size, record + 2, (size_t)size);
    out->size += (size_t)size;
    out->bytes[out->size++] = '\n';
    return 0;
}

static int list(void)
{
    const long n = readCount();
    const int words = openat(folder, "words.txt", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (n < 0 || words < 0)
        return failed("the list");
    static struct Output out;
    if (eachRecord(words, n, listRecord, &out) != 0)
        return 1;
    return fwrite(out.bytes, 1, out.size, stdout) == out.size && fflush(stdout) == 0 ? 0 : 1;
}

struct Checked {
    struct Table seen;
    long duplicates;
    long unfit;
};

static int checkRecord(const char* record, long n, void* context)
{
    (void)n;
    struct Checked* checked = context;
    const int size = lengthOf(record);
    if (size < 1 || size > MaxWord) {
        ++checked->unfit;
        return 0;
    }
    for (int i = 0; i < size; ++i) {
        const char c = record[2 + i];
        if (c < 'A' || c > 'Z') {
            ++checked->unfit;
            break;
        }
    }
    checked->duplicates += tableInsert(&checked->seen, hashOf(record + 2, size));
    return 0;
}

static int check(void)
{
    const long n = readCount();
    const int words = openat(folder, "words.txt", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (n < 0 || words < 0)
        return failed("the list");
    struct Checked checked = { { 0, 0 }, 0, 0 };
    if (tableMake(&checked.seen, (uint64_t)n) != 0 || eachRecord(words, n, checkRecord, &checked))
        return 1;
    printf("%ld words, %ld duplicates, %ld unfit\n", n, checked.duplicates, checked.unfit);
    return 0;
}

static int markTaken(const char* record, long n, void* context)
{
    (void)n;
    struct Offered* offered = context;
    // A word of the list that is offered again is not added: the benchmark offers none.
    return tableHolds(&offered->taken, hashOf(record + 2, lengthOf(record))) ? 2 : 0;
}

static int import(const char* path)
{
    struct Offered offered;
    if (readText(path, &offered, 1024) != 0)
        return failed(path);
    const int words = lockedWords();
    const long n = readCount();
    if (words < 0 || n < 0)
        return failed("the list");
    if (eachRecord(words, n, markTaken, &offered) != 0)
        return 1;
    char temporary[32];
    if (countReady(n + offered.size, temporary) != 0)
        return failed("stat.dat");
    if (writeAll(words, offered.records, (size_t)(offered.size * RecordSize), (off_t)n * RecordSize)
            != 0
        || fsync(words) != 0)
        return failed("words.txt");
    if (renameat(folder, temporary, folder, "stat.dat") != 0 || syncFolder() != 0)
        return failed("stat.dat");
    for (long i = 0; i < offered.size; ++i)
        printf("%ld %.*s\n", n + i + 1, lengthOf(offered.records + i * RecordSize),
            offered.records + i * RecordSize + 2);
    return 0;
}

// Where the folder takes a new file, as the benchmark's folders do, a removal puts a new
// "words.txt" in place whole: the old records, read once a block at a time, with the last one
// moved into the freed place and the removed word into the last place; the count follows, and
// the new file is cut to it.
static int removeWord(const char* word)
{
    char wanted[RecordSize];
    if (recordOf(word, strlen(word), wanted) != 1)
        return 1;
    const int words = lockedWords();
    const long n = readCount();
    if (words < 0 || n < 2)
        return failed("the list");
    char last[RecordSize];
    if (pread(words, last, RecordSize, (off_t)(n - 1) * RecordSize) != RecordSize)
        return failed("words.txt");
    char temporary[32];
    strcpy(temporary, ".words.txt.floor-XXXXXX");
    const int fresh = mkostempat(folder, temporary, O_CLOEXEC);
    if (fresh < 0 || fchmod(fresh, 0644) != 0)
        return failed("words.txt");
    char countTemporary[32];
    if (countReady(n - 1, countTemporary) != 0)
        return failed("stat.dat");
    static char block[Block];
    const long perBlock = Block / RecordSize;
    long found = 0;
    for (long first = 1; first <= n; first += perBlock) {
        const long records = n - first + 1 < perBlock ? n - first + 1 : perBlock;
        const off_t at = (off_t)(first - 1) * RecordSize;
        if (pread(words, block, (size_t)(records * RecordSize), at) != records * RecordSize)
            return failed("words.txt");
        for (long i = 0; i < records; ++i) {
            char* record = block + i * RecordSize;
            if (!found && memcmp(record, wanted, RecordSize) == 0) {
                found = first + i;
                memcpy(record, last, RecordSize);
            } else if (first + i == n && found) {
                memcpy(record, wanted, RecordSize);
            }
        }
        if (writeAll(fresh, block, (size_t)(records * RecordSize), at) != 0)
            return failed("words.txt");
    }
    if (!found || fsync(fresh) != 0)
        return 1;
    // The new words are locked before they become the list's, as every writer checks.
    const int newLock = openat(folder, temporary, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (newLock < 0 || flock(newLock, LOCK_EX | LOCK_NB) != 0)
        return failed("words.txt");
    if (renameat(folder, temporary, folder, "words.txt") != 0 || syncFolder() != 0)
        return failed("words.txt");
    if (renameat(folder, countTemporary, folder, "stat.dat") != 0 || syncFolder() != 0)
        return failed("stat.dat");
    if (ftruncate(newLock, (off_t)(n - 1) * RecordSize) != 0 || fsync(newLock) != 0)
        return failed("words.txt");
    printf("%ld %s\n", found, word);
    return 0;
}

static int replace(const char* path, long expected)
{
    struct Offered offered;
    if (readText(path, &offered, expected) != 0)
        return failed(path);
    const int words = lockedWords();
    if (words < 0 || readCount() < 0)
        return failed("the list");
    char temporary[32];
    strcpy(temporary, ".words.txt.floor-XXXXXX");
    const int fresh = mkostempat(folder, temporary, O_CLOEXEC);
    if (fresh < 0 || fchmod(fresh, 0644) != 0
        || writeAll(fresh, offered.records, (size_t)(offered.size * RecordSize), 0) != 0
        || fsync(fresh) != 0)
        return failed("words.txt");
    // The new words are locked before they become the list's, as every writer checks.
    const int newLock = openat(folder, temporary, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (newLock < 0 || flock(newLock, LOCK_EX | LOCK_NB) != 0)
        return failed("words.txt");
    char countTemporary[32];
    if (countReady(offered.size, countTemporary) != 0
        || renameat(folder, countTemporary, folder, "stat.dat") != 0 || syncFolder() != 0)
        return failed("stat.dat");
    if (renameat(folder, temporary, folder, "words.txt") != 0 || syncFolder() != 0)
        return failed("words.txt");
    static char line[64];
    for (long i = 0; i < offered.size; ++i) {
        const int size = snprintf(line, sizeof line, "%ld %.*s\n", i + 1,
            lengthOf(offered.records + i * RecordSize), offered.records + i * RecordSize + 2);
        fwrite(line, 1, (size_t)size, stdout);
    }
    return fflush(stdout) == 0 ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc == 1)
        return 0;
    if (argc == 5 && strcmp(argv[1], "text") == 0)
        return text(argv[2], atol(argv[3]), atol(argv[4]));
    if (argc == 3 && strcmp(argv[1], "word") == 0) {
        char word[16];
        printf("%.*s\n", wordOf((uint64_t)atol(argv[2]), word), word);
        return 0;
    }
    if (argc < 3)
        return 2;
    folder = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return failed(argv[2]);
    const char* operation = argv[1];
    if (argc == 4 && strcmp(operation, "make") == 0)
        return make(atol(argv[3]));
    if (argc == 3 && strcmp(operation, "count") == 0)
        return count();
    if (argc == 3 && strcmp(operation, "list") == 0)
        return list();
    if (argc == 3 && strcmp(operation, "check") == 0)
        return check();
    if (argc == 4 && strcmp(operation, "import") == 0)
        return import(argv[3]);
    if (argc == 4 && strcmp(operation, "remove") == 0)
        return removeWord(argv[3]);
    // The list's own size is what the table of the new words is made for.
    if (argc == 4 && strcmp(operation, "replace") == 0)
        return replace(argv[3], readCount());
    return 2;
}
