#pragma once
// "Racial Messages": a race's inbox and outbox with their filters, and writing to other races.
#include "core/ui/registeredwindow.h"
#include <memory>
#include <optional>
#include <set>

#include "core/changes.h"

#include "core/ui/tablemodel.h"
#include "messages/mail.h"

namespace Ui {
class frmMessages;
}
class QCheckBox;

namespace vt::ui {

class RaceChooser;

// The grid's rows; the second column is headed by who the message is from or to.
class MailModel : public TableModel<mail::MailRow> {
public:
    using TableModel::TableModel;
    QString who = "Author";
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (section == 1 && o == Qt::Horizontal && role == Qt::DisplayRole) return who;
        return TableModel::headerData(section, o, role);
    }
    void setWho(const QString& w) {
        who = w;
        emit headerDataChanged(Qt::Horizontal, 1, 1);
    }
};

class frmMessages : public RegisteredWindow {
    Q_OBJECT
public:
    explicit frmMessages(QWidget* parent = nullptr);
    ~frmMessages() override;

    // The race the window shows (granted at its pick); 0 when none.
    RaceId grantedRace() const { return granted_; }
    // Lists the granted race's messages through the filters as they stand.
    void DisplayMessages();
    void PrintMessage();

private:
    void PopulateRaceList();
    void raceChosen(RaceId race);
    void filterClicked();
    void openCurrent();
    void sortBy(int column);
    void setCompose(bool on);
    // Letters arrived, read or deleted elsewhere (the month, another window): the list again, the
    // chosen letter kept.
    void followChanges(const Changes& c);
    void send();
    void deleteOne();
    void deleteAll();
    mail::Filter filter() const;
    void setFilter(const mail::Filter& f);
    mail::Box box() const;

    std::unique_ptr<Ui::frmMessages> ui_;
    MailModel* model_ = nullptr;
    std::vector<QCheckBox*> kinds_;
    RaceId granted_;
    RaceAccess access_;  // what the race's choice was granted with (the chooser's)
    RaceChooser* chooser_ = nullptr;
    bool compose_ = false;
    bool stale_ = false;  // letters changed while a new one was written: listed on returning
    bool filling_ = false;      // boxes set by the window itself: no store, no listing
    std::set<MessageId> opened_;  // opened since the listing: shown black
    int sortColumn_ = 0;
    bool sortUp_ = false;
    std::optional<mail::Outgoing> lastSent_;
};

}  // namespace vt::ui
