// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/word_list/word_list_screen.h"

#include "editor/word_list/words_model.h"
#include "shell/layout.h"
#include "shell/screen_registry.h"
#include "store/list_changes.h"
#include "store/new_words.h"
#include "store/word_store.h"
#include "text/characters.h"
#include "tools/text_list.h"

#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// The most lines of a result a box shows; the rest are counted.
constexpr qsizetype ShownLines = 10;

// The locale is fixed so that the grouping does not follow the system's settings: 12345 is always
// "12,345".
QString number(qint64 n) { return QLocale(QLocale::English).toString(n); }

QString words(qint64 n)
{
    // Only 1 takes the singular; 0 gives "0 words" and 1200 gives "1,200 words".
    return n == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(number(n));
}

// The words of a list in a sentence: "DOG", "DOG and CAT", "DOG, CAT and OWL".
QString sentence(const QStringList& words)
{
    // None or one word needs no "and"; an empty list gives an empty string, and the code below can
    // count on at least two.
    if (words.size() <= 1)
        return words.join(QString());
    return words.first(words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + words.last();
}

// How many words a text list makes, as the store's replacement takes them: each judged by the
// new-word rule, each once. Nothing when the file cannot be read or a word is refused (the
// replacement then says why).
std::optional<qsizetype> wordsOfTextList(const QString& path)
{
    NewWords words;
    const std::optional<TextList::Refusal> refusal
        = TextList::readFile(path, [&words](int, QByteArrayView word) { words.offer(word); });
    // One refused word is enough to give no number, since a count of the others would promise a
    // replacement that is not going to happen.
    if (refusal || words.anyRefused())
        return std::nullopt;
    return words.kept();
}

} // namespace

// Building the screen only lays out its controls and connects them; the list itself is first read
// in shown(). The store is held by reference, so it must outlive the screen.
WordListScreen::WordListScreen(ScreenRegistry& screens, const WordStore& store, ListChanges changes,
    QList<InstalledList> lists)
    : Screen(screens, ScreenId::WordList, Kind::FullScreen)
    , m_store(store)
    , m_changes(std::move(changes))
    , m_lists(std::move(lists))
    , m_model(new WordsModel(store, this))
{
    setObjectName(QStringLiteral("wordList"));
    setWindowTitle(QStringLiteral("Word List"));
    layout::setBackground(this, QColor(0x00, 0x00, 0x80));
    setFont(layout::sansSerif(8.25));

    QGroupBox* frame
        = layout::addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Your Word List"),
            layout::rect(480, 240, 8640, 6000), layout::sansSerif(8.25), QColor(0x00, 0x80, 0x00));

    m_count = layout::addLabel(frame, QStringLiteral("count"), QString(),
        layout::rect(240, 300, 6000, 372), layout::sansSerif(12), layout::paletteText());
    layout::addLabel(frame, QStringLiteral("findLabel"), QStringLiteral("Find a word:"),
        layout::rect(240, 800, 1500, 300), layout::sansSerif(8.25), layout::paletteText());
    m_find = layout::addEntry(frame, QStringLiteral("find"), layout::rect(1740, 740, 2760, 372),
        layout::sansSerif(8.25), QColor(0x00, 0xFF, 0x00), layout::paletteText());
    m_find->setAccessibleName(QStringLiteral("Find a word"));

    // A table of one column: its rows are laid out by their count alone, so a million records
    // cost no more to show than ten (a list view places every row before the first frame).
    m_words = new QTableView(frame);
    m_words->setObjectName(QStringLiteral("words"));
    m_words->setAccessibleName(QStringLiteral("Words"));
    m_words->setGeometry(layout::rect(240, 1260, 5040, 4500));
    m_words->setFont(layout::sansSerif(8.25, false));
    m_words->setModel(m_model);
    m_words->horizontalHeader()->hide();
    m_words->horizontalHeader()->setStretchLastSection(true);
    m_words->verticalHeader()->hide();
    // Every row the same height, so the view never measures the rows it does not show.
    m_words->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_words->verticalHeader()->setDefaultSectionSize(m_words->fontMetrics().height() + 2);
    m_words->setShowGrid(false);
    m_words->setWordWrap(false);
    m_words->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole-row selection matters to remove_Click(), which asks for selectedRows(), and that
    // returns only rows that are selected entirely.
    m_words->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the list for the next control instead of moving along its cells.
    m_words->setTabKeyNavigation(false);
    // Paint events of a scrolling view go to its viewport and key presses to the view itself, so
    // eventFilter() has to be installed on both.
    m_words->viewport()->installEventFilter(this);

    struct Control {
        const char* name;
        const char* text;
        void (WordListScreen::*click)();
    };
    // The buttons appear in the order of this table. The texts hold "…", so they are decoded as
    // UTF-8 below, while the object names are plain ASCII.
    static const Control controls[] = {
        { "remove", "Remove", &WordListScreen::remove_Click },
        { "addFromFile", "Add From File…", &WordListScreen::addFromFile_Click },
        { "replace", "Replace…", &WordListScreen::replace_Click },
        { "saveAs", "Save As…", &WordListScreen::saveAs_Click },
        { "check", "Check", &WordListScreen::check_Click },
        { "repair", "Repair", &WordListScreen::repair_Click },
    };
    // The first button lines up with the top of the table. Each is 492 high with the next one 720
    // further down, so the six start at 1260 to 4860 and the last ends at 5352, above the table's
    // lower edge at 5760.
    int top = 1260;
    for (const Control& control : controls) {
        QPushButton* button = layout::addButton(frame, QString::fromLatin1(control.name),
            QString::fromUtf8(control.text), layout::rect(5520, top, 2880, 492),
            layout::sansSerif(8.25), layout::paletteBase());
        connect(button, &QPushButton::clicked, this, control.click);
        // "Repair" is the one button that comes and goes: it stays hidden until readWhole() finds
        // damage that it can mend. As it is the last in the column, hiding it leaves no gap.
        if (control.click == &WordListScreen::repair_Click) {
            m_repair = button;
            m_repair->setVisible(false);
        }
        top += 720;
    }
    auto* back = layout::addButton(this, QStringLiteral("back"), QStringLiteral("Back"),
        layout::rect(480, 6480, 1452, 492), layout::sansSerif(8.25), layout::paletteBase());
    connect(back, &QPushButton::clicked, this, &WordListScreen::back_Click);

    // Delete in the list removes the selected words, as "Remove" does.
    m_words->installEventFilter(this);

    connect(m_find, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Text typed before the whole list is read is not acted on here, but it is not lost:
        // readWhole() narrows by whatever the box holds when it finishes.
        if (m_model->canSearch() && !m_wholeReadPending) {
            m_model->narrow(text);
            showCount();
        }
    });
    m_find->setFocus();
}

WordListScreen::~WordListScreen() = default;

// Each showing reads the list anew, as it may have changed while the screen was away.
void WordListScreen::shown() { readAgain(); }

bool WordListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only Delete without modifiers is taken, and it is then consumed; Shift+Delete and other
    // combinations go on to the view as usual.
    if (watched == m_words && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        remove_Click();
        return true;
    }
    // The rest of the list is read once the first frame with the rows in view is painted.
    if (watched == m_words->viewport() && event->type() == QEvent::Paint && m_wholeReadPending)
        QTimer::singleShot(0, this, [this] {
            // The zero timer runs after the paint event has returned. Several paints can each
            // start one before the first fires, so the flag is looked at again and the list is
            // read only once.
            if (m_wholeReadPending)
                readWhole();
        });
    return Screen::eventFilter(watched, event);
}

// Reading goes in two steps to bring the rows up quickly: the count alone is enough to show the
// records, and the next paint of the table makes eventFilter() start the whole read, which brings
// in the search text and finds damage.
void WordListScreen::readAgain()
{
    // The flag is raised before the model changes, so that the repaint which follows finds it set.
    m_wholeReadPending = true;
    if (const Result<int> count = m_store.readCount(); count) {
        m_model->showRecords(count.value());
        showCount();
        return;
    }
    // Without a readable count there is nothing to show early, so the whole read is made at once
    // and finds out why.
    readWhole();
}

// False means that no list could be shown at all, and the caller should stop. A damaged list still
// gives true, with m_damaged set, because its readable part is on the screen.
bool WordListScreen::readWhole()
{
    // Lowered first, so that paints and timers from here on do not start a second read.
    m_wholeReadPending = false;
    QByteArray lines;
    const Result<WrittenOut> written = m_store.writeOut(false, [&lines](QByteArrayView block) {
        lines.append(block);
        return true;
    });
    // The earlier state is kept to tell new damage from damage already reported. A read that finds
    // the list whole or cannot read it clears the flag, so later damage is reported again.
    const bool wasDamaged = m_damaged;
    m_damaged = false;
    // The order of the two tests matters: value() is only looked at when the read gave one.
    if (!written || written.value().refused == Refusal::NoListYet) {
        m_model->showRecords(0);
        m_repair->setVisible(false);
        const QString why
            = written ? QStringLiteral("There is no word list here yet.") : written.error().text;
        m_count->setText(QStringLiteral("The word list could not be read"));
        registry().message(why);
        return false;
    }
    if (written.value().refused == Refusal::Damaged) {
        // Shown as far as it can be read, with what the check finds, once each time it is
        // found damaged; "Repair" is offered where it mends the list.
        const CheckedList& damage = written.value().damage;
        m_damaged = true;
        const CountReading& count = damage.reading.count;
        // The smaller number is shown: a count of 5 over 8 whole records shows 5, a count of 10
        // over the same 8 shows 8, and a count that is no number shows all 8.
        m_model->showRecords(count.hasNumber() ? std::min<qint64>(count.value, damage.wholeRecords)
                                               : damage.wholeRecords);
        m_model->showAllRows();
        // With no whole record left there is nothing to count, so the button is not offered even
        // if the count alone could be written.
        m_repair->setVisible(damage.countCanBeRepaired() && damage.wholeRecords > 0);
        showCount();
        if (!wasDamaged) {
            // The store's refusal says only that the list is damaged for this purpose; the
            // findings, by record, come from the check.
            const ListOutcome checked = m_changes.check();
            report(QStringLiteral("The word list is damaged, and no change can be made to it "
                                  "until it is mended:"),
                checked.results + checked.messages);
        }
        return true;
    }
    // A list a game can read is never one that repair mends.
    m_repair->setVisible(false);
    // The text must be in the model before it is narrowed, since that is what the search runs
    // over.
    m_model->setSearchText(written.value().words, std::move(lines));
    // The search in the box is applied again, so it survives a fresh read after a change.
    m_model->narrow(m_find->text());
    showCount();
    return true;
}

void WordListScreen::showCount()
{
    // This is the size of the full list, while rowCount() below counts the rows left by the
    // search, as in "12 of 3,400 words hold "CAT"". Damage comes first, so its warning is not
    // replaced by search figures.
    const qint64 records = m_model->records();
    QString text;
    if (m_damaged)
        text = QStringLiteral("The word list is damaged: %1 can be read").arg(words(records));
    else if (!m_model->narrowedTo().isEmpty())
        text = QStringLiteral("%1 of %2 hold \"%3\"")
                   .arg(number(m_model->rowCount()), words(records),
                       characters::forDisplay(m_model->narrowedTo()));
    else
        text = words(records);
    m_count->setText(text);
    // The same sentence goes to the table's description, so that a screen reader can give it with
    // the list.
    m_words->setAccessibleDescription(text);
}

void WordListScreen::report(const QString& heading, const QStringList& lines, const QString& after)
{
    // The limit is cut down to the list's size because first() may not be asked for more than
    // there is. With 13 lines, 10 are shown and "… and 3 more" follows.
    QStringList shown = lines.first(std::min(lines.size(), ShownLines));
    if (lines.size() > ShownLines)
        shown << QStringLiteral("… and %1 more").arg(number(lines.size() - ShownLines));
    // The closing text is added after the shortened list, so it is never among the lines cut off,
    // and it appears even when there are no lines.
    registry().message(
        (shown.isEmpty() ? heading
                         : heading + QStringLiteral("\n\n") + shown.join(QLatin1Char('\n')))
        + after);
}

void WordListScreen::remove_Click()
{
    // A whole read still owed is made now, before the selected rows are turned into words.
    if (m_wholeReadPending)
        readWhole();
    // The selection names words, not record numbers: the list may have changed since.
    QStringList chosen;
    QModelIndexList rows = m_words->selectionModel()->selectedRows();
    // Selected rows come in no promised order; sorted, the words stand in the question as they
    // stand in the list.
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex& row : rows) {
        const QString word = m_model->wordAt(row.row());
        // Selecting two records of one word names it once. Otherwise its records would be counted
        // twice in the total below.
        if (!chosen.contains(word))
            chosen << word;
    }
    if (chosen.isEmpty()) {
        registry().message(QStringLiteral("Choose the words to remove in the list first."));
        return;
    }

    // Read again, so that the confirmation counts the records as they are now.
    if (!readWhole())
        return;
    qint64 records = 0;
    QStringList twice;
    for (const QString& word : chosen) {
        // The count covers every record of the word, not just the selected ones, because the
        // removal takes them all.
        const qint64 found = m_model->recordsOf(word);
        records += found;
        if (found > 1)
            twice << QStringLiteral("%1 is there %2 times")
                         .arg(characters::forDisplay(word))
                         .arg(found);
    }
    QStringList shownWords;
    for (const QString& word : chosen)
        shownWords << characters::forDisplay(word);
    QString question
        = QStringLiteral("Are you sure you want to remove %1?").arg(sentence(shownWords));
    // With DOG there twice and CAT once, the question adds that 3 records go and that DOG is there
    // 2 times. Without repeats the number of words already says enough.
    if (!twice.isEmpty())
        question += QStringLiteral("\n\nThat takes out %1 records: %2.")
                        .arg(number(records))
                        .arg(sentence(twice));
    if (registry().confirm(question) != Answer::Yes)
        return;

    const ListOutcome removed = m_changes.remove(chosen);
    // The list is read again after a refusal too, since it may have been changed from outside, and
    // before the report, so the screen behind it is up to date.
    readAgain();
    if (removed.done)
        report(QStringLiteral("Removed from the list, by record:"), removed.results);
    else
        report(QStringLiteral("Nothing was removed:"), removed.messages);
}

void WordListScreen::addFromFile_Click()
{
    const QString file = registry().openFile(
        QStringLiteral("Add From File"), QStringLiteral("Text files (*.txt);;All files (*)"));
    if (file.isEmpty())
        return;
    const ListOutcome added = m_changes.import(file);
    readAgain();
    // The refusals first, each "FILE:LINE: reason"; the notes of words in the list already
    // only counted after them, so that no note hides a refusal.
    QStringList refusals;
    qsizetype notes = 0;
    for (const QString& line : added.messages) {
        // Notes are told from refusals only by this marker in the command's messages, so its
        // wording there and here must stay the same.
        if (line.contains(QLatin1String(": note: ")))
            ++notes;
        else
            refusals << line;
    }
    const QString noted = notes == 0 ? QString()
        : notes == 1
        ? QStringLiteral("\n\n1 word of the file is in the list already, or given twice.")
        : QStringLiteral("\n\n%1 words of the file are in the list already, or given twice.")
              .arg(number(notes));
    if (!added.done) {
        report(QStringLiteral("The file was refused, and nothing was added:"), refusals, noted);
        return;
    }
    // Success without a single record means that the file brought nothing new; the count of notes
    // is left out, as the heading already says it.
    if (added.results.isEmpty()) {
        report(QStringLiteral("Nothing was added: every word of the file is in the list already."),
            {});
        return;
    }
    // There is one result line for each record added, so their number is the number of words.
    report(QStringLiteral("Added %1, by record:").arg(words(added.results.size())), added.results,
        noted);
}

void WordListScreen::replace_Click()
{
    QStringList choices;
    for (const InstalledList& list : m_lists)
        choices << list.name;
    // The text file comes last, so that an index below the number of installed lists is also the
    // index into m_lists: with three lists, 0 to 2 are theirs and 3 asks for a file.
    choices << QStringLiteral("A text file…");
    const std::optional<int> chosen
        = registry().choose(QStringLiteral("Replace the word list with:"), choices);
    // This also covers a closed box and an index outside the choices, which would otherwise reach
    // into m_lists.
    if (!chosen || *chosen < 0 || *chosen >= choices.size())
        return;
    QString file;
    QString name;
    if (*chosen < m_lists.size()) {
        file = m_lists[*chosen].path;
        name = m_lists[*chosen].name;
    } else {
        file = registry().openFile(
            QStringLiteral("Replace"), QStringLiteral("Text files (*.txt);;All files (*)"));
        if (file.isEmpty())
            return;
        name = characters::forDisplay(file);
    }

    if (!readWhole())
        return;
    // Without a count the question is still asked, only in words that give no number; the
    // replacement then explains the refusal itself.
    const std::optional<qsizetype> after = wordsOfTextList(file);
    // m_damaged is fresh from the read just above. A damaged list can be replaced, but its number
    // of words is not quoted, since only part of it may be readable.
    const QString before = m_damaged
        ? QStringLiteral("the damaged list")
        : QStringLiteral("the list of %1").arg(words(m_model->records()));
    const QString question = after
        ? QStringLiteral("Are you sure you want to replace %1 with the %2 of %3?")
              .arg(before, words(*after), name)
        : QStringLiteral("Are you sure you want to replace %1 with the words of %2?")
              .arg(before, name);
    if (registry().confirm(question) != Answer::Yes)
        return;
    const ListOutcome replaced = m_changes.replace(file);
    readAgain();
    if (replaced.done)
        registry().message(QStringLiteral("The list is now the %1 of %2.")
                               .arg(words(replaced.results.size()), name));
    else
        report(QStringLiteral("The list was not replaced:"), replaced.messages);
}

void WordListScreen::saveAs_Click()
{
    const QString file
        = registry().saveFile(QStringLiteral("Save As"), QStringLiteral("Text files (*.txt)"));
    if (file.isEmpty())
        return;
    // The message below takes its number from the model, because saveAs() returns no results on
    // success, so the model is brought up to date first.
    readAgain();
    const ListOutcome saved = m_changes.saveAs(file);
    if (saved.done)
        registry().message(QStringLiteral("The %1 of the list are saved in %2, one a line.")
                               .arg(words(m_model->records()), characters::forDisplay(file)));
    else
        report(QStringLiteral("The list was not saved:"), saved.messages);
}

void WordListScreen::check_Click()
{
    const ListOutcome checked = m_changes.check();
    // The whole read is used instead of readAgain(), because a list can have a readable count and
    // still be damaged; this way the "Repair" button matches what the check found.
    readWhole();
    // Results and messages are shown together in both cases, so advice on what to do next is not
    // dropped when the check fails.
    report(checked.done ? QStringLiteral("The check found nothing wrong:")
                        : QStringLiteral("The check found these problems, by record:"),
        checked.results + checked.messages);
}

void WordListScreen::repair_Click()
{
    const ListOutcome repaired = m_changes.repair();
    readAgain();
    // The results are the last records that the new count takes in, which lets the owner see
    // whether the list ends where it should.
    if (repaired.done)
        report(QStringLiteral("The count was written again from the records; the last ones "
                              "counted are:"),
            repaired.results + repaired.messages);
    else
        report(QStringLiteral("The list was not repaired:"), repaired.messages);
}

void WordListScreen::back_Click()
{
    registry().hide(ScreenId::WordList);
    registry().show(ScreenId::Editor);
}
