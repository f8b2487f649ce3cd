/*
 * Builds the restore window's rows: the notice and explanation first, then copy type, folder and
 * calculation. It wires the copy choice and calculation to the restore controller before the
 * shared FinishForm.
 */
#include "gui/backup/TUI_DataRestore.h"

#include "core/backup/BackupPageTexts.h"

#include <QButtonGroup>
#include <QPushButton>

namespace gui {

namespace t = core::backup_page_texts;

TUI_DataRestore::TUI_DataRestore(core::TIMRoot& root, QWidget* owner)
    : OperationWindow(owner, "TUI_DataRestore", t::kRestoreTitle), controller_(root, Target()) {
    AddNotice(t::kRestoreNotice);
    for (const char* line : t::kRestoreExplanation)
        AddLine(line);
    AddLine(t::kRestoreStep1);
    copyTypes_ = AddChoices(t::kCopyChoices, 2, "rbCopy");
    AddLine(t::kRestoreStep2);
    AddPathRow();
    AddLine(t::kRestoreStep3);
    AddCalculateRow();

    // The copy-type ids are the choice indexes 0 and 1.
    connect(copyTypes_, &QButtonGroup::idClicked, this, [this](int id) {
        controller_.ChooseCopyType(id);
        Show();
    });
    connect(CalculateButton(), &QPushButton::clicked, this, [this] {
        controller_.Calculate();
        Show();
    });
    // A wider minimum than the backup window's 560.
    FinishForm(t::kStartRestoreButton, 640);
}

void TUI_DataRestore::ShowOwnPart() {
    ShowChoices(copyTypes_, controller_.View().copyType);
}

} // namespace gui
