#pragma once
// The configuration wizard: header with the hotline, the three-step indicator and the wizard's pages
// (database, server address, storage folder, and the busy, failure and success pages).

#include "core/deploy/WizardController.h"
#include "gui/deploy/DeployServices.h"

#include <QDialog>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace core {
class TIMRoot;
}

namespace gui {

class TUI_IMConfigMain : public QDialog {
    Q_OBJECT
public:
    explicit TUI_IMConfigMain(core::TIMRoot& root, QWidget* parent = nullptr);
    ~TUI_IMConfigMain() override;

    core::WizardController& Controller() { return *controller_; }
    // The page widget of a wizard page (object name "Tab..." of the page).
    QWidget* PageWidget(core::WizardPage page) const { return pages_.at(page); }
    QWidget* CurrentPage() const;
    QLabel* StepPanel(int step) const { return steps_[step - 1]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* AddPage(core::WizardPage page, const char* name);
    QPushButton* Button(QWidget* page, const char* name, const char* caption);
    QLineEdit* Edit(QWidget* page, const char* name, int maxLength);
    void BuildPages();
    void TakeFields();
    void ShowView();
    void SaveSummary();

    core::TIMRoot& root_;
    DeployServices services_;
    std::unique_ptr<core::WizardController> controller_;
    QLabel* caption_;
    QLabel* intro_;
    QLabel* hotline_;
    QLabel* steps_[3];
    QStackedWidget* stack_;
    std::map<core::WizardPage, QWidget*> pages_;
    QLabel* dbTitle_;
    QLabel* dbTip_;
    QLabel* installedTitle_;
    QLineEdit* dbIp_;
    QLineEdit* dbPort_;
    QLineEdit* dbUser_;
    QLineEdit* dbPassword_;
    QLineEdit* appsIp_;
    QLineEdit* folder_;
    QLabel* failTitle_;
    QLabel* failTip_;
    QLabel* successTitle_;
    QLabel* successLine_;
    QLabel* summary_;
    bool shown_ = false;
};

} // namespace gui
