#pragma once
// "Edit Tech Systems", the older and shorter editor of the tech system catalogue: one system at a
// time, chosen by name, with New, Save and Delete (Cancel while a new system is entered).
#include <QWidget>
#include <memory>

#include "core/ui/refereecontrols.h"

#include "research/oldtechedit.h"

namespace Ui {
class frmEditTech;
}
class QLineEdit;
class QRadioButton;

namespace vt::ui {

class frmEditTech : public QWidget {
    Q_OBJECT
public:
    explicit frmEditTech(QWidget* parent = nullptr);
    ~frmEditTech() override;
    int32_t shownTechSystem() const { return shown_; }
    bool enteringNew() const { return bNewTechSystem_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void PopulateTechList(int32_t select);
    void showSystem(int32_t id);
    void newSystem();
    void save();
    void deleteOrCancel();
    void endNewEntry();
    void chooseSpecial(int32_t special);
    void showCapacity(bool on);
    research::OldTechForm form() const;
    bool askAboutEdits();

    std::unique_ptr<Ui::frmEditTech> ui_;
    std::unique_ptr<RefereeControls> referee_;  // the changes are the Space Master's
    std::vector<std::pair<QRadioButton*, int32_t>> specials_;
    int32_t shown_ = 0;
    bool bNewTechSystem_ = false;
    bool edited_ = false;
    bool filling_ = false;
    bool closing_ = false;
};

}  // namespace vt::ui
