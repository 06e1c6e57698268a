// "Restore an Earlier Month": the kept copies listed, a damaged one refused, the question naming
// what is lost, and the game and its settings back at the restored turn.
#include <QAbstractItemView>
#include <QLabel>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

#include <QHeaderView>
#include <QTableView>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "core/access.h"
#include "core/action.h"
#include "core/context.h"
#include "core/currentgame.h"
#include "core/passwords.h"
#include "core/services.h"
#include "core/windowids.h"
#include "core/keptmonths.h"
#include "core/ui/tablemodel.h"
#include "games/earliermonths.h"
#include "games/ui/frmRestoreMonth.h"
#include "support/builders.h"
#include "support/currentgame.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace fs = std::filesystem;

namespace vt::test {

namespace {

class RestoreWindow : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        setSpaceMasterMode(true);
        gameID = build::game(db()).name("Road").turn(4).insert();
        setCurrentGameId(GameId(gameID));
        setCurrentGameTurn(4);
        copy = months::keep(db(), months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword), 4, false);
        db().execute("UPDATE Game SET GameTurn = 5, GameName = 'Road Later' WHERE GameID = ?", {Variant(gameID)});
        setCurrentGameTurn(5);
    }
    void TearDown() override {
        setSpaceMasterMode(false);
        DbTest::TearDown();
    }
    long long gameID = 0;
    months::KeptMonth copy;
    std::string kept;  // the copy's bytes while a test damages it
};

TEST_F(RestoreWindow, RestoresTheChosenMonthAfterTheQuestionAndKeepsTheGameBefore) {
    ui::frmRestoreMonth w;
    ASSERT_EQ(w.model()->rowCount(), 1);
    auto* restore = child<QPushButton>(w, "cmdRestore");
    EXPECT_TRUE(restore->isEnabled());

    // Declined: nothing happens.
    dlg.answers.push_back(Answer::No);
    EXPECT_FALSE(w.cmdRestore_Click());
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 5);
    ASSERT_FALSE(dlg.shown.empty());
    EXPECT_NE(dlg.lastShown().text.find("from turn 4 to turn 5"), std::string::npos) << dlg.lastShown().text;

    dlg.answers.push_back(Answer::Yes);
    EXPECT_TRUE(w.cmdRestore_Click());
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 4);
    EXPECT_EQ(db().scalar("SELECT GameName FROM Game WHERE GameID = ?", {Variant(gameID)}).toText(), "Road");
    EXPECT_EQ(currentGameTurn(), 4);
    EXPECT_TRUE(dlg.sawText("Turn 4 is restored"));
    // The game as it stood is the newest copy now, ready to undo the restore.
    ASSERT_EQ(w.model()->rowCount(), 2);
    const auto kept = months::list(months::folderFor(db().path()), GameId(gameID));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].beforeRestore);
    EXPECT_EQ(kept[0].turn, 5);
}

// A month ended while the window is open shows at once: its copy listed, the game's new turn said.
TEST_F(RestoreWindow, AMonthEndedWhileItIsOpenShowsItsCopyAndTheNewTurn) {
    ui::frmRestoreMonth w;
    ASSERT_EQ(w.model()->rowCount(), 1);
    ASSERT_TRUE(runAction("month", [&] {
        months::keep(db(), months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword), 5, false);
        db().execute("UPDATE Game SET GameTurn = 6 WHERE GameID = ?", {Variant(gameID)});
        setCurrentGameTurn(6);
    }));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.model()->rowCount(), 2);
    EXPECT_NE(child<QLabel>(w, "lblInfo")->text().indexOf("at turn 6"), -1) << child<QLabel>(w, "lblInfo")->text().toStdString();
}

// Stands for the window manager: each box notes the window it opens over (the active one), and
// its closing hands the focus to the main window, as the focus a box gives back does not come
// while the restore holds the event loop.
class FocusLeftOnMain : public ScriptedDialogs {
public:
    explicit FocusLeftOnMain(QWidget* main) : main_(main) {}
    std::vector<QWidget*> over;
    void message(const std::string& text, const std::string& title = {}) override {
        over.push_back(QApplication::activeWindow());
        ScriptedDialogs::message(text, title);
        QApplication::setActiveWindow(main_);
    }
    bool yesNo(const std::string& text, const std::string& title = {}) override {
        over.push_back(QApplication::activeWindow());
        const bool yes = ScriptedDialogs::yesNo(text, title);
        QApplication::setActiveWindow(main_);
        return yes;
    }

private:
    QWidget* main_;
};

// The window stays where the referee put it, each box opens over it, and it has the focus when
// the restore is done (Escape closes it); a damaged copy is marked and refused the same way.
TEST_F(RestoreWindow, TheWindowKeepsItsPlaceAndTheFocusAndEveryBoxOpensOverIt) {
    QWidget main;
    main.show();
    for (const bool damaged : {true, false}) {
        SCOPED_TRACE(damaged ? "damaged copy" : "whole copy");
        if (damaged) {
            std::fstream f(copy.file, std::ios::in | std::ios::out | std::ios::binary);
            const std::string whole((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            f.seekp(static_cast<std::streamoff>(whole.size() - 4096));
            f.write(std::string(4096, 'x').data(), 4096);
            f.close();
            kept = whole;
        } else {
            std::ofstream(copy.file, std::ios::binary | std::ios::trunc) << kept;
        }
        FocusLeftOnMain boxes(&main);
        boxes.answers.push_back(Answer::Yes);
        ctx().dialogs = &boxes;
        ui::frmRestoreMonth w;
        w.show();
        w.move(200, 150);
        const QPoint place = w.pos();
        QApplication::setActiveWindow(&w);
        EXPECT_EQ(w.cmdRestore_Click(), !damaged);
        ctx().dialogs = &dlg;
        EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), damaged ? 5 : 4);
        EXPECT_EQ(boxes.sawText(months::kDamaged), damaged);
        ASSERT_EQ(boxes.over.size(), damaged ? 1u : 2u);
        for (QWidget* o : boxes.over) EXPECT_EQ(o, &w) << "a box opened over another window";
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.pos(), place);
        EXPECT_EQ(QApplication::activeWindow(), &w);
    }
}

// The referee's window: a player sees no copy and can restore none, and a window opened in Space
// Master mode closes when the mode goes off, so the next player at the keyboard finds none.
TEST_F(RestoreWindow, OnlyTheSpaceMasterListsAndRestoresAndTheWindowClosesWithTheMode) {
    setSpaceMasterMode(false);
    {
        ui::frmRestoreMonth w;
        EXPECT_EQ(w.model()->rowCount(), 0);
        EXPECT_TRUE(dlg.sawText(kRefereeOnly));
    }
    dlg.clear();
    EXPECT_THROW(restoreKeptMonth(currentAccess(), copy), VtError);
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 5);
    EXPECT_EQ(months::named(copy.file.parent_path(), GameId(gameID)).size(), 1u) << "a refused restore kept a copy";

    setSpaceMasterMode(true);
    QPointer<QWidget> w = new ui::frmRestoreMonth(currentAccess());
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    ASSERT_EQ(static_cast<ui::frmRestoreMonth*>(w.data())->model()->rowCount(), 1);
    SpacemasterOff();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "the window stayed open after Space Master mode went off";
}

// A copy damaged inside reads well enough to be listed; chosen, it is read whole and marked
// before the question, and the game stays.
TEST_F(RestoreWindow, AChosenCopyDamagedInsideIsMarkedBeforeTheQuestion) {
    {
        std::fstream f(copy.file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(copy.file) - 4096));
        const std::string junk(4096, 'x');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    ui::frmRestoreMonth w;
    ASSERT_EQ(w.model()->rowCount(), 1);
    EXPECT_EQ(w.model()->rows().at(0).damage, "");
    EXPECT_FALSE(w.cmdRestore_Click());
    EXPECT_EQ(w.model()->rows().at(0).damage.empty(), false);
    EXPECT_FALSE(child<QPushButton>(w, "cmdRestore")->isEnabled());
    EXPECT_TRUE(dlg.sawText(months::kDamaged));
    // Said in the system's words, not the database library's.
    for (const char* engine : {"***", "btree", "error code", "in database main"}) EXPECT_EQ(dlg.lastMessage().find(engine), std::string::npos) << dlg.lastMessage();
    for (const Shown& s : dlg.shown) EXPECT_NE(s.kind, "yesNo") << "the question was asked: " << s.text;
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 5);
}

// Over a damaged game the question says the restore cannot be undone (the game is not kept), and
// the restore puts the copy back all the same.
TEST_F(RestoreWindow, OverADamagedGameTheQuestionSaysItCannotBeUndoneAndTheRestoreMendsIt) {
    {
        std::fstream f(db().path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(fs::file_size(db().path()) - 4096));
        const std::string junk(4096, 'x');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    ui::frmRestoreMonth w;
    ASSERT_EQ(w.model()->rowCount(), 1);
    dlg.answers.push_back(Answer::Yes);
    EXPECT_TRUE(w.cmdRestore_Click());
    EXPECT_TRUE(dlg.sawText("cannot be undone"));
    EXPECT_FALSE(dlg.sawText("so this can be undone"));
    EXPECT_TRUE(dlg.sawText("was damaged and is not kept"));
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 4);
    EXPECT_EQ(db().scalar("PRAGMA quick_check").toText(), "ok");
    EXPECT_EQ(months::list(months::folderFor(db().path()), GameId(gameID)).size(), 1u);
}

// Kept months that cannot be listed (their folder is a link, not a folder of its own) are said so
// in the window, as the box said it, never "none are kept".
TEST_F(RestoreWindow, KeptMonthsThatCannotBeListedAreSaidSoNotNoneKept) {
    const fs::path months = months::folderFor(db().path());
    const fs::path elsewhere = months.parent_path() / "elsewhere";
    fs::rename(months, elsewhere);
    fs::create_directory_symlink(elsewhere, months);
    ui::frmRestoreMonth w;
    EXPECT_EQ(w.model()->rowCount(), 0);
    ASSERT_FALSE(dlg.shown.empty());
    const std::string label = child<QLabel>(w, "lblInfo")->text().toStdString();
    EXPECT_EQ(label, dlg.lastShown().text);
    EXPECT_NE(label.find(months.string()), std::string::npos) << label;
    EXPECT_EQ(label.find(ui::kNoMonthsKept), std::string::npos) << label;
    fs::remove(months);
    fs::rename(elsewhere, months);
}

// A game the program holds, damaged inside (a middle page zeroed, its last page zeroed), is told
// with the newest kept month that passes and the Restore window as the way back; the window opens
// on that month, and restoring it gives the game back at that turn. A newer copy damaged itself is
// passed over by both.
TEST_F(RestoreWindow, TheDamagedGamesMessageAndTheWindowChooseOneMonth) {
    services().windows[win::frmRestoreMonth] = [](const OpenArgs&) -> QWidget* { return nullptr; };
    struct Back {
        ~Back() { services().windows.erase(win::frmRestoreMonth); }
    } back;
    const std::string key = ctx().settings.databasePassword;
    const months::KeptMonth newer = months::keep(db(), months::gameOf(db(), GameId(gameID), key), 5, false);
    vt::test::flipBytes(newer.file, fs::file_size(newer.file) / 4096 / 2 * 4096 + 300);
    db().checkpoint();
    const auto zeroPage = [&](std::uintmax_t page) {
        std::fstream f(db().path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(page * 4096));
        const std::string zeros(4096, '\0');
        f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    };
    const std::uintmax_t pages = fs::file_size(db().path()) / 4096;
    for (const auto& [what, page] : {std::pair{"a middle page zeroed", pages / 2}, {"its last page zeroed", pages - 1}}) {
        SCOPED_TRACE(what);
        zeroPage(page);
        std::string said;
        try {
            months::keep(db(), GameId(gameID), 6, false, 0);
        } catch (const VtError& e) {
            said = e.description();
        }
        EXPECT_NE(said.find("is damaged: some of its pages cannot be read (page " + std::to_string(page + 1) + " of "), std::string::npos) << said;
        EXPECT_NE(said.find("The newest kept month of its line that passes its check is turn 4 ("), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("put it back with ") + months::kRestoreMenuPath + " ("), std::string::npos) << said;
        // Followed: the window opens on the month named, and restores it.
        ui::frmRestoreMonth w;
        w.waitForChecks();
        const auto ids = ui::selectedIds(*child<QAbstractItemView>(w, "grdMonths")->selectionModel());
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(w.model()->find(ids.front())->copy.file, copy.file);
        dlg.answers.push_back(Answer::Yes);
        EXPECT_TRUE(w.cmdRestore_Click());
        EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 4);
        EXPECT_EQ(db().scalar("PRAGMA integrity_check").toText(), "ok");
        db().checkpoint();
    }
}

// The program's own connection stays open while the game, grown past the copy since, is damaged
// under it; restored through the window, the file is the copy's pages and length, and what the
// program writes next keeps it so (with the program's write-ahead log and without one).
TEST_F(RestoreWindow, ARestoreOverAGameDamagedWhileOpenLeavesTheCopysPagesAndLength) {
    const std::string copied = [&] {
        std::ifstream in(copy.file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "write-ahead log" : "rollback journal");
        if (log) db().useWriteAheadLog();
        else db().scalar("PRAGMA journal_mode = DELETE");
        db().execute("CREATE TABLE IF NOT EXISTS Grown (Filler BLOB)");
        for (int i = 0; i < 40; ++i) db().execute("INSERT INTO Grown VALUES (randomblob(3000))");
        if (log) db().checkpoint();
        ASSERT_EQ(db().writesAhead(), log);
        ASSERT_GT(fs::file_size(db().path()), copied.size() + 10 * 4096);
        {
            std::fstream f(db().path(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(copied.size() / 4096 / 2 * 4096));
            const std::string zeros(4096, '\0');
            f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        }
        ui::frmRestoreMonth w;
        ASSERT_EQ(w.model()->rowCount(), 1);
        dlg.answers.push_back(Answer::Yes);
        ASSERT_TRUE(w.cmdRestore_Click()) << dlg.lastMessage();
        EXPECT_TRUE(dlg.sawText("was damaged and is not kept"));
        db().execute("UPDATE Game SET GameName = 'Road Again' WHERE GameID = ?", {Variant(gameID)});
        if (db().writesAhead()) db().checkpoint();
        EXPECT_EQ(fs::file_size(db().path()), copied.size());
        const months::PageCheck pages = months::checkFilePages(db().path(), ctx().settings.databasePassword);
        EXPECT_TRUE(pages.whole()) << pages.text();
        EXPECT_TRUE(months::passesCheck(db(), months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword)));
        EXPECT_EQ(db().scalar("PRAGMA quick_check").toText(), "ok");
        EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 4);
        EXPECT_FALSE(db().hasTable("Grown"));
        db().execute("UPDATE Game SET GameTurn = 5 WHERE GameID = ?", {Variant(gameID)});
        setCurrentGameTurn(5);
    }
}

// The rows show at once, each "checking…" until its copy's pages are checked in the background;
// then "whole", "damaged: page N" or "cut short", and a copy found damaged cannot be restored.
TEST_F(RestoreWindow, EveryRowIsCheckedInTheBackgroundAndMarked) {
    const months::Game g = months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword);
    const months::KeptMonth damaged = months::keep(db(), g, 5, false);
    const months::KeptMonth cut = months::keep(db(), g, 5, true);
    const std::uintmax_t pages = fs::file_size(damaged.file) / 4096;
    vt::test::flipBytes(damaged.file, pages / 2 * 4096 + 300);
    fs::resize_file(cut.file, (pages - 1) * 4096);
    ui::frmRestoreMonth w;
    ASSERT_EQ(w.model()->rowCount(), 3);
    const auto pagesText = [&](const months::KeptMonth& k) {
        for (int r = 0; r < w.model()->rowCount(); ++r)
            if (w.model()->row(r).copy.file == k.file) return w.model()->data(w.model()->index(r, 4), Qt::DisplayRole).toString().toStdString();
        return std::string("no row");
    };
    // Nothing is delivered before the loop runs: every row is still being checked.
    for (const months::KeptMonth* k : {static_cast<const months::KeptMonth*>(&copy), &damaged, &cut}) EXPECT_EQ(pagesText(*k), ui::kChecking);
    w.waitForChecks();
    EXPECT_EQ(pagesText(copy), "whole");
    EXPECT_EQ(pagesText(damaged), "damaged: page " + std::to_string(pages / 2 + 1));
    EXPECT_EQ(pagesText(cut).rfind("cut short", 0), 0u) << pagesText(cut);
    // The newest whole copy is chosen once the others are found not whole, as a damaged game's
    // message names it; the cut one, chosen by hand, cannot be restored, and says why.
    const auto chosenFile = [&] {
        const auto ids = ui::selectedIds(*child<QAbstractItemView>(w, "grdMonths")->selectionModel());
        return ids.empty() ? fs::path() : w.model()->find(ids.front())->copy.file;
    };
    EXPECT_EQ(chosenFile(), copy.file);
    auto* restore = child<QPushButton>(w, "cmdRestore");
    EXPECT_TRUE(restore->isEnabled());
    ASSERT_TRUE(ui::selectId(*child<QAbstractItemView>(w, "grdMonths")->selectionModel(), static_cast<long>(cut.order)));
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_FALSE(w.cmdRestore_Click());
    EXPECT_TRUE(dlg.sawText("cut short"));
    for (const Shown& s : dlg.shown) EXPECT_NE(s.kind, "yesNo") << "the question was asked: " << s.text;
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 5);
}

// A copy put back from a backup (another file of the same bytes) is checked once, its row
// "checking…" until then; its check is remembered beside the copies, so the next opening takes it
// from there and reads no page: a record that says otherwise is what that opening shows.
TEST_F(RestoreWindow, ACopyCheckedOnceIsNotCheckedAgainByTheNextOpening) {
    const fs::path back = copy.file.string() + ".back";
    fs::copy_file(copy.file, back);
    fs::remove(copy.file);
    fs::rename(back, copy.file);
    const auto pagesText = [](ui::frmRestoreMonth& w) {
        return w.model()->data(w.model()->index(0, 4), Qt::DisplayRole).toString().toStdString();
    };
    {
        ui::frmRestoreMonth w;
        ASSERT_EQ(w.model()->rowCount(), 1);
        EXPECT_EQ(pagesText(w), ui::kChecking);
        w.waitForChecks();
        EXPECT_EQ(pagesText(w), "whole");
    }
    // The record's line of the copy: its name, what tells the file unchanged, then the check.
    const fs::path record = copy.file.parent_path() / ".checks";
    std::string text, line, edited;
    {
        std::ifstream in(record);
        while (std::getline(in, line)) text += line + "\n";
    }
    const std::string name = copy.file.filename().string() + " ";
    const size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << text;
    const size_t identityEnd = text.find(' ', at + name.size());
    edited = text.substr(0, identityEnd) + " 1 7 0 0" + text.substr(text.find('\n', at));
    std::ofstream(record, std::ios::trunc) << edited;
    ui::frmRestoreMonth again;
    again.waitForChecks();
    EXPECT_EQ(pagesText(again), "damaged: page 7");
}

// The window lists the copies as `vtdb restore --list` does, newest taken first, under a header
// that says so (not under "Turn", which does not tell two copies of one turn apart).
TEST_F(RestoreWindow, TheCopiesStandNewestTakenFirstUnderTheTakenHeader) {
    const months::Game g = months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword);
    months::keep(db(), g, 5, false);
    months::keep(db(), g, 5, true);
    std::vector<fs::path> listed;
    for (const months::Listed& l : months::list(g)) listed.push_back(l.copy.file);
    ASSERT_EQ(listed.size(), 3u);
    ui::frmRestoreMonth w;
    ASSERT_EQ(w.model()->rowCount(), 3);
    std::vector<fs::path> shown;
    std::vector<int> turns;
    for (int r = 0; r < w.model()->rowCount(); ++r) {
        shown.push_back(w.model()->row(r).copy.file);
        turns.push_back(w.model()->row(r).copy.turn);
    }
    EXPECT_EQ(shown, listed);
    EXPECT_EQ(turns, (std::vector<int>{5, 5, 4}));
    EXPECT_TRUE(w.model()->row(0).copy.beforeRestore);
    const QHeaderView* header = child<QTableView>(w, "grdMonths")->horizontalHeader();
    EXPECT_EQ(header->model()->headerData(header->sortIndicatorSection(), Qt::Horizontal).toString(), "Taken");
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(RestoreWindow, ADamagedCopyIsShownAndCannotBeRestored) {
    std::ofstream(copy.file.parent_path() / ("game" + std::to_string(gameID) + "-turn9-20990101T000000Z-n99.mdb")) << "not a database";
    ui::frmRestoreMonth w;
    ASSERT_EQ(w.model()->rowCount(), 2);
    // The damaged copy is named the newest; the whole one is chosen first.
    auto& selection = *child<QAbstractItemView>(w, "grdMonths")->selectionModel();
    auto ids = ui::selectedIds(selection);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(w.model()->find(ids.front())->copy.file, copy.file);
    ASSERT_TRUE(ui::selectId(selection, 99));
    ids = ui::selectedIds(selection);
    ASSERT_EQ(ids.size(), 1u);
    const months::Listed* chosen = w.model()->find(ids.front());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->copy.turn, 9);
    EXPECT_NE(chosen->damage, "");
    EXPECT_FALSE(child<QPushButton>(w, "cmdRestore")->isEnabled());
    EXPECT_FALSE(w.cmdRestore_Click());
    EXPECT_TRUE(dlg.sawText(months::kDamaged));
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 5);
}

// Notes what the window says of the game's turn as each box is shown.
class NotesTheTurnShown : public ScriptedDialogs {
public:
    QLabel* info = nullptr;
    std::vector<std::string> said;
    void message(const std::string& text, const std::string& title = {}) override {
        said.push_back(text + " | " + (info ? info->text().toStdString() : std::string()));
        ScriptedDialogs::message(text, title);
    }
};

// A copy whose page check the disk failed to read is not damaged for it: shown as one that cannot
// be read, with the disk's cause, and restored when chosen (read whole again then); nothing of the
// failure is remembered, so the next opening finds it whole. The window says the turn the game is
// at once restored, before the box that tells the restore.
TEST_F(RestoreWindow, ACopyTheDiskFailedToReadIsNotDamagedAndIsRestoredWhenReadAgain) {
    NotesTheTurnShown notes;
    ctx().dialogs = &notes;
    ui::frmRestoreMonth w;
    notes.info = child<QLabel>(w, "lblInfo");
    w.waitForChecks();
    // Listed again, its check not remembered, while the disk fails a read of it.
    fs::remove(copy.file.parent_path() / ".checks");
    months::failNextPageCheckRead(copy.file, EIO);
    w.fill();
    w.waitForChecks();
    ASSERT_EQ(w.model()->rowCount(), 1);
    const auto shown = [&](int column, int role = Qt::DisplayRole) {
        return w.model()->data(w.model()->index(0, column), role).toString().toStdString();
    };
    EXPECT_EQ(shown(3), "Cannot be read");
    EXPECT_NE(shown(3, Qt::ToolTipRole).find("Input/output error"), std::string::npos) << shown(3, Qt::ToolTipRole);
    EXPECT_NE(shown(3, Qt::ToolTipRole).find("not damaged"), std::string::npos) << shown(3, Qt::ToolTipRole);
    EXPECT_TRUE(child<QPushButton>(w, "cmdRestore")->isEnabled());
    {
        ui::frmRestoreMonth again;
        again.waitForChecks();
        EXPECT_EQ(again.model()->data(again.model()->index(0, 4), Qt::DisplayRole).toString().toStdString(), "whole");
    }
    notes.answers.push_back(Answer::Yes);
    EXPECT_TRUE(w.cmdRestore_Click());
    ctx().dialogs = &dlg;
    EXPECT_EQ(db().scalar("SELECT GameTurn FROM Game WHERE GameID = ?", {Variant(gameID)}).toLongOr(0), 4);
    ASSERT_FALSE(notes.said.empty());
    EXPECT_NE(notes.said.back().find("Turn 4 is restored"), std::string::npos) << notes.said.back();
    EXPECT_NE(notes.said.back().find("The game is at turn 4."), std::string::npos) << notes.said.back();
}

// The copy the window chooses first is the one a damaged game's message sends the referee to:
// the newest of the game's line whose pages all pass, not a newer one found damaged.
TEST_F(RestoreWindow, TheCopyChosenIsTheOneTheDamagedGamesMessageNames) {
    const months::Game g = months::gameOf(db(), GameId(gameID), ctx().settings.databasePassword);
    const months::KeptMonth newer = months::keep(db(), g, 5, false);
    vt::test::flipBytes(newer.file, fs::file_size(newer.file) / 4096 / 2 * 4096 + 300);
    const std::string named = months::newestWholeBeside(db().path(), ctx().settings.databasePassword, "DIR");
    ASSERT_NE(named.find("--turn 4 ("), std::string::npos) << named;
    ui::frmRestoreMonth w;
    w.waitForChecks();
    const auto ids = ui::selectedIds(*child<QAbstractItemView>(w, "grdMonths")->selectionModel());
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(w.model()->find(ids.front())->copy.file, copy.file);
    EXPECT_TRUE(child<QPushButton>(w, "cmdRestore")->isEnabled());
}

}  // namespace

}  // namespace vt::test
