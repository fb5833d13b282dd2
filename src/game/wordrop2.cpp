// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/wordrop2.h"

#include "game/shapes.h"
#include "shell/accessible_role.h"
#include "shell/layout.h"
#include "shell/screen_registry.h"
#include "shell/spoken_note.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

const QColor Blue(0x00, 0x00, 0xFF);
const QColor Green(0x00, 0xC0, 0x00);
const QColor Red(0xFF, 0x00, 0x00);
const QColor Yellow(0xFF, 0xFF, 0x00);

template <typename... Widgets> void showAll(Widgets*... widgets) { (widgets->show(), ...); }

template <typename E> bool holds(const GuessOutcome& outcome)
{
    return std::any_of(outcome.begin(), outcome.end(),
        [](const Effect& effect) { return std::holds_alternative<E>(effect); });
}

QString counted(qsizetype count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// What an accepted guess did, in words, for a screen reader: the revealed letters and the
// frames still empty show only as changed labels, and a figure part only appears. Empty for a
// refused guess, whose message box speaks for itself.
QString spokenOutcome(const GameState& state, const GuessOutcome& outcome)
{
    QString guess;
    qsizetype places = 0;
    bool missed = false;
    for (const Effect& effect : outcome) {
        if (const auto* reveal = std::get_if<effect::RevealLetter>(&effect)) {
            guess = reveal->character;
            ++places;
        } else if (const auto* miss = std::get_if<effect::RecordMiss>(&effect)) {
            guess = miss->character;
            missed = true;
        }
    }
    if (places == 0 && !missed)
        return {};

    const QString what = missed
        ? guess + QStringLiteral(": a miss")
        : guess + QStringLiteral(": in ") + counted(places, "place", "places");
    if (holds<effect::ShowLoss>(outcome))
        return what + QStringLiteral(", you lose. The word was ") + state.word + u'.';
    if (holds<effect::ShowWin>(outcome))
        return what + QStringLiteral(", you win. The word is ") + state.word + u'.';
    if (missed)
        return what + QStringLiteral(", ")
            + counted(MissBoxes - state.misses, "try left", "tries left");
    const qsizetype empty
        = std::count_if(state.letters.begin(), state.letters.begin() + state.wordCharacters.size(),
            [](const QString& letter) { return letter.isEmpty(); });
    return what + QStringLiteral(", ") + counted(empty, "letter left", "letters left");
}

} // namespace

Wordrop2::Wordrop2(
    ScreenRegistry& screens, const WordStore& store, const Clock& clock, RandomSource& random)
    : Screen(screens, ScreenId::Game, Kind::FullScreen)
    , m_store(store)
    , m_clock(clock)
    , m_random(random)
{
    setObjectName(QStringLiteral("Wordrop2"));
    setWindowTitle(QStringLiteral("Wordrop"));
    layout::setBackground(this, QColor(0x00, 0xFF, 0xFF));
    setFont(layout::sansSerif(8.25));
    const QColor text = layout::paletteText();

    auto line = [this](const char* name, const char* spoken, int x1, int y1, int x2, int y2,
                    const QColor& colour) {
        return new LineShape(this, QString::fromLatin1(name), QString::fromLatin1(spoken),
            { x1, y1 }, { x2, y2 }, colour);
    };
    auto oval = [this](const char* name, const char* spoken, QRect twips, const QColor& fill,
                    std::optional<QColor> outline) {
        return new OvalShape(
            this, QString::fromLatin1(name), QString::fromLatin1(spoken), twips, fill, outline);
    };

    // The gallows.
    line("Line1", "gallows post", 3720, 840, 3720, 3720, text);
    line("Line2", "gallows foot", 3000, 3720, 3720, 3720, text);
    line("Line3", "gallows beam", 3720, 840, 4680, 840, text);
    line("Line4", "rope", 4680, 1080, 4680, 840, text);
    m_plat1 = line("plat1", "platform", 3720, 3720, 5400, 3720, text);
    m_plat2 = line("plat2", "dropped trapdoor", 5040, 4680, 3720, 3720, text);

    // The figure.
    m_head = oval("head", "head", { 4320, 960, 735, 855 }, Blue, {});
    m_neck = line("neck", "neck", 4680, 1800, 4680, 2160, Blue);
    m_larm = line("larm", "left arm", 4680, 2160, 4200, 2040, Blue);
    m_rarm = line("rarm", "right arm", 5160, 2040, 4680, 2160, Blue);
    m_body = line("body", "body", 4680, 2160, 4680, 2760, Blue);
    m_lleg = line("lleg", "left leg", 4200, 3600, 4680, 2760, Blue);
    m_rleg = line("rleg", "right leg", 5160, 3600, 4680, 2760, Blue);
    m_leye = oval("leye", "left eye", { 4560, 1200, 135, 135 }, Green, text);
    m_reye = oval("reye", "right eye", { 4800, 1200, 135, 135 }, Green, text);
    m_mouth = line("mouth", "mouth", 4680, 1560, 4800, 1560, Red);
    m_lmouth = line("lmouth", "frown, left corner", 4560, 1680, 4680, 1560, Red);
    m_rmouth = line("rmouth", "frown, right corner", 4920, 1680, 4800, 1560, Red);
    m_up = line("up", "smile, left corner", 4680, 1560, 4560, 1440, Red);
    m_down = line("down", "smile, right corner", 4920, 1440, 4800, 1560, Red);

    // The speech balloon of the win.
    m_shape1 = oval("Shape1", "speech balloon", { 5280, 120, 1935, 735 }, Yellow, text);
    m_rod1 = line("rod1", "balloon string", 4680, 1560, 5280, 480, text);
    m_rod2 = line("rod2", "balloon string", 5880, 840, 4680, 1560, text);
    m_good = layout::addLabel(this, QStringLiteral("good"), QStringLiteral("Good Job"),
        layout::rect(5520, 240, 1455, 375), layout::sansSerif(13.5), Blue);

    // The end of a game.
    m_end1 = layout::addLabel(this, QStringLiteral("end1"), QStringLiteral("You"),
        layout::rect(840, 600, 2535, 1455), layout::serif(69), text);
    m_end2 = layout::addLabel(this, QStringLiteral("end2"), QStringLiteral("Lose"),
        layout::rect(5400, 600, 3495, 1455), layout::serif(69), text);
    m_command1 = layout::addButton(this, QStringLiteral("Command1"), QStringLiteral("End"),
        layout::rect(1200, 2640, 1452, 612), layout::sansSerif(8.25), layout::paletteBase());
    m_command2 = layout::addButton(this, QStringLiteral("Command2"), QStringLiteral("Play Agian"),
        layout::rect(6000, 2640, 1452, 612), layout::sansSerif(8.25), layout::paletteBase());

    // The word, the entry and the misses.
    for (int i = 0; i < LetterBoxes; ++i) {
        m_label[i] = layout::addLabel(this, QStringLiteral("Label%1").arg(i), {},
            layout::rect(2640 + 480 * i, 4920, 255, 375), layout::sansSerif(12), text);
        // A framed label indents its text by half an "x"; the box is only 15 pixels wide
        // inside its frame, so a wide letter (W, M) would be cut. The letter starts at the
        // frame's inner edge instead.
        m_label[i]->setIndent(0);
        m_label[i]->setMargin(0);
        // Only the word's letters are read out; the load puts them back in the tree.
        setInAccessibleTree(m_label[i], false);
    }
    m_label10 = layout::addLabel(this, QStringLiteral("Label10"),
        QStringLiteral("What letter do you want:"), layout::rect(2640, 5520, 2535, 255),
        layout::sansSerif(9.75), text);
    m_quess = layout::addEntry(this, QStringLiteral("quess"), layout::rect(5160, 5520, 372, 288),
        layout::sansSerif(8.25), QColor(0x00, 0x80, 0x00), QColor(0x80, 0xFF, 0x80));
    m_quess->setAccessibleName(QStringLiteral("What letter do you want"));
    m_label11 = layout::addLabel(this, QStringLiteral("Label11"), QStringLiteral("Missed letters:"),
        layout::rect(600, 6120, 1575, 255), layout::sansSerif(9.75), text);
    for (int k = 0; k < MissBoxes; ++k) {
        m_box[k] = layout::addLabel(this, QStringLiteral("box%1").arg(k), {},
            layout::rect(2400 + 360 * k, 6120, 255, 255), layout::sansSerif(8.25), text);
        m_box[k]->setAccessibleDescription(QStringLiteral("missed letter %1").arg(k + 1));
        // Read out once it holds a miss.
        setInAccessibleTree(m_box[k], false);
    }
    // Speaks each guess's outcome; seen by no one.
    m_note = new SpokenNote(this, QStringLiteral("outcome"));

    for (QWidget* hidden : std::initializer_list<QWidget*> { m_plat2, m_head, m_neck, m_larm,
             m_rarm, m_body, m_lleg, m_rleg, m_leye, m_reye, m_mouth, m_lmouth, m_rmouth, m_up,
             m_down, m_shape1, m_rod1, m_rod2, m_good, m_end1, m_end2, m_command1, m_command2 })
        hidden->hide();

    // A player who presses Enter once more after the last letter must still see how the game
    // ended: Enter presses neither button, only Space (or a click) does.
    m_command1->setAutoDefault(false);
    m_command2->setAutoDefault(false);
    // While the game is on, the entry box is the only control that takes the focus.
    m_command1->setFocusPolicy(Qt::NoFocus);
    m_command2->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_quess);
    m_quess->setFocus();

    connect(m_quess, &QLineEdit::returnPressed, this, &Wordrop2::quess_KeyPress);
    connect(m_command1, &QPushButton::clicked, this, &Wordrop2::Command1_Click);
    connect(m_command2, &QPushButton::clicked, this, &Wordrop2::Command2_Click);
}

void Wordrop2::load()
{
    Result<GameState> game = startGame(m_store, m_clock, m_random);
    if (!game) {
        registry().fail(game.error().shown());
        return;
    }
    m_state = std::move(game).value();
    const qsizetype length = m_state.wordCharacters.size();
    for (qsizetype i = 0; i < length; ++i) {
        m_label[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_label[i]->setLineWidth(1);
        // An empty frame says so to a screen reader, which would otherwise pass over it.
        m_label[i]->setAccessibleName(QStringLiteral("blank"));
        m_label[i]->setAccessibleDescription(
            QStringLiteral("letter %1 of %2").arg(i + 1).arg(length));
        setInAccessibleTree(m_label[i], true);
    }
}

void Wordrop2::quess_KeyPress()
{
    // Hidden at the end of a game: no guess arrives after it.
    if (!m_quess->isVisible())
        return;
    const GuessOutcome outcome = judgeGuess(m_state, m_quess->text());
    const QString spoken = spokenOutcome(m_state, outcome);
    // The last guess hides the entry box and puts the focus on "Play Agian", which says how the
    // game ended as it takes the focus.
    const bool ends = holds<effect::ShowWin>(outcome) || holds<effect::ShowLoss>(outcome);
    if (ends)
        m_command2->setAccessibleDescription(spoken);
    for (const Effect& effect : outcome) {
        perform(effect);
        if (registry().ended())
            return;
    }
    if (ends || spoken.isEmpty())
        return;
    // The description stays for a screen reader's "where am I"; the note is what is spoken, last.
    announce(m_quess, spoken);
    m_note->say(spoken);
}

// The focused control's description holds the last outcome. The same guess twice in a row has
// the same outcome, and is told again all the same: setting a description to the text it
// already holds need not raise the event (Qt 6.4 raises it; Qt's own check of the old text may
// skip it), so it is raised here.
void Wordrop2::announce(QWidget* control, const QString& text)
{
    if (control->accessibleDescription() != text) {
        control->setAccessibleDescription(text);
        return;
    }
    QAccessibleEvent event(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void Wordrop2::perform(const Effect& effect)
{
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, effect::Message>)
                registry().message(e.text);
            else if constexpr (std::is_same_v<E, effect::ClearEntry>)
                m_quess->clear();
            else if constexpr (std::is_same_v<E, effect::SetEntry>)
                m_quess->setText(e.text);
            else if constexpr (std::is_same_v<E, effect::SetEndWord>)
                m_end2->setText(e.text);
            else if constexpr (std::is_same_v<E, effect::RevealLetter>) {
                m_label[e.index]->setText(e.character);
                m_label[e.index]->setAccessibleName(e.character);
            } else if constexpr (std::is_same_v<E, effect::RecordMiss>) {
                m_box[e.index]->setText(e.character);
                setInAccessibleTree(m_box[e.index], true);
            } else if constexpr (std::is_same_v<E, effect::ShowPart>)
                part(e.part)->show();
            else if constexpr (std::is_same_v<E, effect::ShowLoss>)
                showLoss();
            else if constexpr (std::is_same_v<E, effect::ShowWin>)
                showWin();
        },
        effect);
}

void Wordrop2::showLoss()
{
    showAll(m_mouth, m_lmouth, m_rmouth);
    m_plat1->hide();
    m_plat2->show();
    endGame();
    registry().message(QStringLiteral("The word was ") + m_state.word);
    showAll(m_end1, m_end2);
}

void Wordrop2::showWin()
{
    m_end1->show();
    m_end2->setText(QStringLiteral("WIN"));
    m_end2->show();
    endGame();
    showAll(m_head, m_neck, m_larm, m_rarm, m_lleg, m_rleg, m_leye, m_reye, m_body, m_mouth, m_up,
        m_down, m_rod1, m_rod2, m_shape1, m_good);
}

// Both displays put the buttons up in place of the entry box, and the focus on "Play Agian".
void Wordrop2::endGame()
{
    showAll(m_command2, m_command1);
    m_quess->hide();
    m_label10->hide();
    m_command1->setFocusPolicy(Qt::StrongFocus);
    m_command2->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(nullptr);
    setTabOrder(m_command2, m_command1);
    m_command2->setFocus();
}

QWidget* Wordrop2::part(FigurePart part) const
{
    switch (part) {
    case FigurePart::Head:
        return m_head;
    case FigurePart::Neck:
        return m_neck;
    case FigurePart::LeftArm:
        return m_larm;
    case FigurePart::RightArm:
        return m_rarm;
    case FigurePart::Body:
        return m_body;
    case FigurePart::LeftLeg:
        return m_lleg;
    case FigurePart::RightLeg:
        return m_rleg;
    case FigurePart::LeftEye:
        return m_leye;
    case FigurePart::RightEye:
        return m_reye;
    }
    return m_head;
}

void Wordrop2::Command1_Click() { registry().endProgram(0); }

void Wordrop2::Command2_Click()
{
    registry().show(ScreenId::Title);
    registry().unload(ScreenId::Game);
}
