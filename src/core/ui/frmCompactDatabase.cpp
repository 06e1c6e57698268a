#include "core/ui/frmCompactDatabase.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/startup.h"
#include "core/ui/windowregistry.h"

namespace vt::ui {

frmCompactDatabase::frmCompactDatabase(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCompactDatabase");
    setWindowTitle("Compact Complete");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* frame = new QGroupBox(this);
    auto* label = new QLabel(kCompactComplete, frame);
    label->setObjectName("Label1");
    label->setWordWrap(true);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(label);
    auto* command1 = new QPushButton("&Close", this);
    command1->setObjectName("Command1");
    connect(command1, &QPushButton::clicked, this, &QDialog::close);
    auto* box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addWidget(command1, 0, Qt::AlignRight);
    resize(420, 200);
    formLoad(this);
}

}  // namespace vt::ui
