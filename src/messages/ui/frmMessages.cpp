#include "messages/ui/frmMessages.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFont>
#include <QHeaderView>
#include <QTextCursor>
#include <QTextDocument>

#include "core/currentgame.h"
#include "core/ui/racechooser.h"
#include "core/ui/runcommand.h"
#include "core/ui/confirm.h"
#include "core/action.h"
#include "core/numberbox.h"
#include "core/ui/accesswatch.h"
#include "core/ui/fillers.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowprep.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "core/windows.h"
#include "messages/ui/textbox.h"
#include "reports/engine.h"
#include "ui_frmMessages.h"

namespace vt::ui {

namespace {

constexpr int kDeleteKey = 46;

int px(int twips) { return twips / kTwipsPerPixel; }

bool sameMessage(const mail::Outgoing& a, const mail::Outgoing& b) {
    return a.sender == b.sender && a.recipient == b.recipient && a.subject == b.subject && a.text == b.text &&
           a.delay == b.delay;
}

}  // namespace

frmMessages::frmMessages(QWidget* parent) : RegisteredWindow(parent, Qt::Window), ui_(std::make_unique<Ui::frmMessages>()) {
    ui_->setupUi(this);
    setObjectName(win::frmMessages);
    kinds_ = {ui_->chkDip, ui_->chkFlt, ui_->chkGrd, ui_->chkShp, ui_->chkCFN, ui_->chkRes, ui_->chkSurvey, ui_->chkSupply};

    // The grid: subject, author (sent to), arrival time; unread rows in red.
    const auto colour = [this](const mail::MailRow& r) {
        return !r.Read && !opened_.count(r.MessageID) ? QColor(Qt::red) : QColor();
    };
    model_ = new MailModel(
        {{"Subject", px(4500), [](const mail::MailRow& r) { return QString::fromStdString(r.Subject); }, colour, {},
          Qt::AlignLeft | Qt::AlignVCenter},
         {"Author", px(4000), [](const mail::MailRow& r) { return QString::fromStdString(r.Who); }, colour, {},
          Qt::AlignCenter},
         {"Arrival Time", px(2000), [](const mail::MailRow& r) { return QString::fromStdString(r.Time); }, colour, {},
          Qt::AlignCenter}},
        [](const mail::MailRow& r) { return static_cast<long>(r.MessageID.value()); }, this);
    showModel(ui_->grdMessages, model_);
    ui_->grdMessages->verticalHeader()->hide();
    ui_->grdMessages->setMinimumWidth(px(4500) + px(4000) + px(2000) + 24);  // every column in view
    // The list takes most of the room the window is given; the message below it the rest.
    ui_->grdMessages->horizontalHeader()->setStretchLastSection(true);
    ui_->layMessages->setRowStretch(3, 3);
    ui_->layMessages->setRowStretch(4, 2);
    connect(ui_->grdMessages->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { openCurrent(); });
    connect(ui_->grdMessages->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmMessages::sortBy);
    connect(ui_->grdMessages, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { sortBy(i.column()); });

    setFilter(mail::Filter{});
    for (QCheckBox* b : {ui_->chkDip, ui_->chkFlt, ui_->chkGrd, ui_->chkShp, ui_->chkCFN, ui_->chkRes, ui_->chkSurvey,
                         ui_->chkTurn, ui_->chkRd, ui_->chkDel})
        connect(b, &QCheckBox::clicked, this, &frmMessages::filterClicked);
    connect(ui_->optIn, &QRadioButton::clicked, this, [this] { DisplayMessages(); });
    connect(ui_->Option2, &QRadioButton::clicked, this, [this] { DisplayMessages(); });
    connect(ui_->cmdNew, &QPushButton::clicked, this, [this] { setCompose(!compose_); });
    connect(ui_->cmdSend, &QPushButton::clicked, this, &frmMessages::send);
    connect(ui_->cmdDelete, &QPushButton::clicked, this, &frmMessages::deleteOne);
    connect(ui_->Command1, &QPushButton::clicked, this, &frmMessages::deleteAll);
    connect(ui_->cmdPrint, &QPushButton::clicked, this, &frmMessages::PrintMessage);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    ui_->cmdPrint->setEnabled(reports::reportOutput() != nullptr);

    HotKeyOptions keys;
    keys.ownKeys = [this](int& code, int& shift) {
        if (code != kDeleteKey || shift != 0 || compose_) return false;
        deleteOne();
        return true;
    };
    installHotKeys(this, keys);
    setCompose(false);
    onRecordsChanged(this, {"Message"}, [this](const Changes& c) { followChanges(c); });
    formLoad(this);
    chooser_ = new RaceChooser(this, ui_->cboRace, [this](RaceId r) { raceChosen(r); }, [](RaceId r) {
        RaceAccess granted = askRaceAccess(r);
        if (!granted.covers(r)) dialogs().message("You are not authorised to view the messages of this race");
        return granted;
    });
    PopulateRaceList();
}

frmMessages::~frmMessages() = default;

mail::Filter frmMessages::filter() const {
    mail::Filter f;
    for (std::size_t k = 0; k < kinds_.size(); ++k) f.kinds[k] = kinds_[k]->isChecked();
    f.currentTurnOnly = ui_->chkTurn->isChecked();
    f.read = ui_->chkRd->isChecked();
    f.deleted = ui_->chkDel->isChecked();
    return f;
}

void frmMessages::setFilter(const mail::Filter& f) {
    filling_ = true;
    for (std::size_t k = 0; k < kinds_.size(); ++k) kinds_[k]->setChecked(f.kinds[k]);
    ui_->chkTurn->setChecked(f.currentTurnOnly);
    ui_->chkRd->setChecked(f.read);
    ui_->chkDel->setChecked(f.deleted);
    filling_ = false;
}

mail::Box frmMessages::box() const { return ui_->Option2->isChecked() ? mail::Box::Outbox : mail::Box::Inbox; }

void frmMessages::PopulateRaceList() {
    std::vector<mail::Recipient> list;
    runAction("PopulateRaceList", [&] { list = mail::recipients(); });
    ui_->cboTo->clear();
    std::vector<FillItem> races;
    for (const auto& r : list) {
        if (r.RaceID) races.push_back({r.Title, r.RaceID.value()});
        ui_->cboTo->addItem(QString::fromStdString(r.Title), r.RaceID.value());
    }
    if (ui_->cboTo->count() > 0) ui_->cboTo->setCurrentIndex(0);
    chooser_->fill(races);
}

// The race the chooser granted; a refused choice leaves the race shown before and its messages.
void frmMessages::raceChosen(RaceId race) {
    access_ = chooser_->access();
    granted_ = RaceId();
    runAction("cboRace", [&] {
        if (auto stored = mail::readFilter(access_, race, ui_->chkSupply->isChecked())) setFilter(*stored);
    });
    mail::OpenMailbox opened{access_, race};
    if (runShown(opened)) SetMDICaption();
    granted_ = race;
    DisplayMessages();
}

void frmMessages::filterClicked() {
    if (filling_ || !granted_) return;
    mail::SaveFilter save{access_, granted_, filter()};
    runShown(save);
    DisplayMessages();
}

void frmMessages::DisplayMessages() {
    if (!granted_) return;
    model_->setWho(box() == mail::Box::Outbox ? "Sent To" : "Author");
    std::vector<mail::MailRow> rows;
    runAction("DisplayMessages", [&] { rows = mail::listMessages(access_, granted_, box(), filter(), currentGameTurn()); });
    opened_.clear();
    model_->setRows(std::move(rows));
    ui_->txtMessage->clear();
}

void frmMessages::openCurrent() {
    const auto id = currentId(*ui_->grdMessages->selectionModel());
    if (!id || !granted_) return;
    const mail::Box where = box();
    mail::OpenMessage open{access_, MessageId(static_cast<int32_t>(*id)), where};
    if (run(open) && open.text) ui_->txtMessage->setPlainText(boxText(*open.text));
    opened_.insert(MessageId(static_cast<int32_t>(*id)));
    ui_->grdMessages->viewport()->update();
}

void frmMessages::followChanges(const Changes& c) {
    if (!granted_) return;
    // Opening a letter marks it read: the window's own write brings nothing new to list.
    const std::vector<int64_t> ids = c.ids("Message");
    if (!ids.empty() && std::all_of(ids.begin(), ids.end(), [&](int64_t id) { return opened_.count(MessageId(static_cast<int32_t>(id))) > 0; }))
        return;
    if (compose_) {
        stale_ = true;
        return;
    }
    // Listed as a fresh window lists them (a letter read is left out unless read ones are asked
    // for); the letter being read stays in view, chosen when it is still listed.
    const auto chosen = currentId(*ui_->grdMessages->selectionModel());
    const QString reading = ui_->txtMessage->toPlainText();
    DisplayMessages();
    if (chosen && !selectId(*ui_->grdMessages->selectionModel(), *chosen)) ui_->txtMessage->setPlainText(reading);
}

void frmMessages::sortBy(int column) {
    if (column < 0 || column > 2) return;
    sortUp_ = column == sortColumn_ ? !sortUp_ : true;
    sortColumn_ = column;
    model_->sort(column, sortUp_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmMessages::setCompose(bool on) {
    compose_ = on;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->fmFilter, ui_->grdMessages, ui_->cboRace, ui_->lblRace, ui_->cmdDelete})
        w->setVisible(!on);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->txtSubject, ui_->lblSubject, ui_->cboTo, ui_->lblTo, ui_->txtDelay,
                                                      ui_->lblDelay, ui_->cmdSend})
        w->setVisible(on);
    // The letter being written takes the room of the hidden list (a hidden row keeps its stretch).
    ui_->layMessages->setRowStretch(3, on ? 0 : 3);
    setCaption(ui_->cmdNew, on ? "Return to Inbox" : "Create &New Message");  // keeps a mnemonic in both modes
    ui_->cmdNew->setToolTip(on ? "Return to Inbox. Any unsent message will be lost"
                               : "Create a message to send to another race");
    ui_->txtMessage->clear();
    if (on) ui_->txtMessage->setFocus();
    if (!on && stale_) {
        stale_ = false;
        DisplayMessages();
    }
}

void frmMessages::send() {
    mail::Outgoing m;
    m.sender = granted_;
    m.senderTitle = granted_ ? ui_->cboRace->currentText().toStdString() : std::string();
    m.recipient = RaceId(selectedItemData(ui_->cboTo));
    m.subject = ui_->txtSubject->text().toStdString();
    m.text = storedText(ui_->txtMessage);
    // The delay box is told after what the rest of the letter lacks: until then it stands at none.
    const std::string delayText = ui_->txtDelay->text().toStdString();
    const std::optional<double> delay = readNumberBox(delayText, mail::kMessageDelayField);
    if (delay) m.delay = static_cast<int32_t>(*delay);
    const bool again = lastSent_ && sameMessage(*lastSent_, m);
    mail::SendMessage cmd{access_, m};
    if (!delay) {
        if (mayRun(cmd)) dialogs().message(refusalOf(delayText, mail::kMessageDelayField));
        ui_->txtMessage->setFocus();
        return;
    }
    if (again && (!mayRun(cmd) || !dialogs().yesNo(mail::kSendAgain))) return;
    runShown(cmd);
    const int sent = cmd.sent;
    if (sent > 0) {
        lastSent_ = m;
        const QString subject = ui_->txtSubject->text().isEmpty() ? QString("the letter") : "\"" + ui_->txtSubject->text() + "\"";
        confirmStored(this, "Sent " + subject + " to " + (sent == 1 ? ui_->cboTo->currentText() : QString::number(sent) + " races"));
    } else {
        ui_->txtMessage->setFocus();
    }
}

void frmMessages::deleteOne() {
    if (!granted_) return;
    const auto id = currentId(*ui_->grdMessages->selectionModel());
    if (id) {
        mail::DeleteMessage del{access_, MessageId(static_cast<int32_t>(*id)), box()};
        runShown(del);
    }
    DisplayMessages();
}

void frmMessages::deleteAll() {
    if (!granted_) return;
    mail::DeleteAllMessages del{access_, granted_};
    runShown(del);
    DisplayMessages();
}

void frmMessages::PrintMessage() {
    if (ui_->cboRace->currentIndex() < 0) {
        dialogs().message("No Race selected");
        return;
    }
    reports::ReportOutput* out = reports::reportOutput();
    if (!out) return;
    QTextDocument doc;
    QTextCursor c(&doc);
    QFont title(QStringLiteral("Times New Roman"), 18);
    title.setBold(true);
    QTextBlockFormat heading;
    heading.setLeftMargin(2500.0 / 1440.0 * 96.0);
    c.setBlockFormat(heading);
    QTextCharFormat tf;
    tf.setFont(title);
    c.insertText(ui_->cboRace->currentText() + " Turn" + QString::number(currentGameTurn()), tf);
    QFont body = title;
    body.setPointSize(12);
    QTextCharFormat bf;
    bf.setFont(body);
    c.insertBlock(QTextBlockFormat(), bf);
    c.insertBlock(QTextBlockFormat(), bf);
    c.insertText(ui_->txtMessage->toPlainText(), bf);
    c.insertBlock(QTextBlockFormat(), bf);
    reports::Layout layout;
    layout.name = "message";
    int code = 0;
    outsideAction([&] { code = out->deliver(doc, layout, "Racial Messages", reports::Destination::Printer); });
    if (code != 0) dialogs().message("Report Failure - Error Code " + std::to_string(code));
}

}  // namespace vt::ui
