/*
 * Builds the backup window's rows in order and wires calculation and type choice to the backup
 * controller. The shared form is finished last because the first Show in FinishForm needs types_
 * and free_.
 */
#include "gui/backup/TUI_DataBackup.h"

#include "core/backup/BackupPageTexts.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>

namespace gui {

namespace t = core::backup_page_texts;

TUI_DataBackup::TUI_DataBackup(core::TIMRoot& root, QWidget* owner)
    : OperationWindow(owner, "TUI_DataBackup", t::kBackupTitle), controller_(root, Target()) {
    AddNotice(t::kBackupNotice);
    AddLine(t::kBackupStep1);
    AddCalculateRow();
    AddLine(t::kBackupStep2);
    types_ = AddChoices(t::kBackupChoices, 3, "rbType");
    AddLine(t::kBackupStep3);
    free_ = new QLabel(this);
    free_->setObjectName("lblFree");
    AddWidget(free_);
    AddPathRow();

    connect(CalculateButton(), &QPushButton::clicked, this, [this] {
        controller_.Calculate();
        Show();
    });
    // The button ids 0 to 2 given by AddChoices go straight to ChooseType.
    connect(types_, &QButtonGroup::idClicked, this, [this](int id) {
        controller_.ChooseType(id);
        Show();
    });
    FinishForm(t::kStartBackupButton, 560);
}

void TUI_DataBackup::ShowOwnPart() {
    const core::BackupDialogView& v = controller_.View();
    ShowChoices(types_, v.type);
    free_->setText(QString::fromStdString(v.freeSpaceLine));
}

} // namespace gui
