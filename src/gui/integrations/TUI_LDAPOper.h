#pragma once
// The page "LDAP设置": connection settings and authentication switch, the schedule of the automatic
// synchronisation, "立刻同步", and the column map on "高级选项".

#include "core/integrations/LdapPageController.h"
#include "gui/deploy/DeployServices.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace gui {

class TUI_LDAPOper : public QWidget {
    Q_OBJECT
public:
    explicit TUI_LDAPOper(core::TIMRoot& root, QWidget* parent = nullptr);
    ~TUI_LDAPOper() override;

    core::LdapPageController& Controller() { return controller_; }
    QTabWidget* Tabs() const { return tabs_; }
    QCheckBox* AuthBox() const { return auth_; }
    QLineEdit* Entry(core::LdapField field) const;
    QLabel* ErrorLabel(core::LdapField field) const;
    QComboBox* HourList() const { return hour_; }
    QCheckBox* AutoSyncBox() const { return autoSync_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* ResetButton() const { return reset_; }
    QPushButton* SyncButton() const { return sync_; }
    QPushButton* SaveColumnsButton() const { return saveColumns_; }
    QTableWidget* Grid() const { return grid_; }
    QLabel* StatusLabel() const { return status_; }

    // Shows the controller's state; the column grid separately (when shown and after its saving).
    void ShowView();
    void ShowGrid();
    // The whole page from the controller: entries, grid and the selected tab.
    void ShowPage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The entries into the controller's view.
    void TakeEntries();
    void TakeGrid();

    core::TIMRoot& root_;
    DeployServices services_;
    core::LdapPageController controller_;
    QTabWidget* tabs_;
    QCheckBox* auth_;
    QLineEdit* entries_[6];
    QLabel* errors_[6];
    QCheckBox* secure_;
    QComboBox* hour_;
    QCheckBox* autoSync_;
    QPushButton* ok_;
    QPushButton* reset_;
    QPushButton* sync_;
    QPushButton* saveColumns_;
    QTableWidget* grid_;
    QLabel* status_;
};

} // namespace gui
