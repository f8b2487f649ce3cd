/*
 * Registers the deployment page and dialog factories. Each dialog factory builds its dialog on the
 * stack, runs it modally and returns true only when the dialog was accepted. Only the repair and
 * address dialogs use the string argument.
 */
#include "gui/deploy/DeployRegistry.h"

#include "core/deploy/AddressChangeController.h"
#include "gui/deploy/TUI_Config.h"
#include "gui/deploy/TUI_IMConfigMain.h"
#include "gui/deploy/TUI_Repair.h"
#include "gui/deploy/TUI_SaveDBConfig.h"
#include "gui/deploy/TUI_SetFilePath.h"
#include "gui/deploy/TUI_Status.h"

namespace gui {

void RegisterDeployWidgets(PageRegistry& r) {
    // A new status page is built on each call and handed to the caller.
    r.pages[core::PageId::Status] = [](core::TIMRoot& root) -> QWidget* { return new TUI_Status(root); };
    // The wizard runs before the main window exists: its owner is null then.
    r.dialogs[core::DialogId::ConfigWizard] = [](core::TIMRoot& root, const std::string&, QWidget* owner) {
        TUI_IMConfigMain wizard(root, owner);
        return wizard.exec() == QDialog::Accepted;
    };
    r.dialogs[core::DialogId::DatabaseSettings] = [](core::TIMRoot& root, const std::string&,
                                                     QWidget* owner) {
        TUI_SaveDBConfig dialog(root, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    r.dialogs[core::DialogId::FilePath] = [](core::TIMRoot& root, const std::string&, QWidget* owner) {
        TUI_SetFilePath dialog(root, owner);
        return dialog.exec() == QDialog::Accepted;
    };
    // A repair dialog that is not Valid is never shown and counts as not accepted.
    r.dialogs[core::DialogId::Repair] = [](core::TIMRoot& root, const std::string& row, QWidget* owner) {
        TUI_Repair dialog(root, row, owner);
        return dialog.Valid() && dialog.exec() == QDialog::Accepted;
    };
    r.dialogs[core::DialogId::ServerAddress] = [](core::TIMRoot& root, const std::string& button,
                                                  QWidget* owner) {
        // The string names a configure button of the status page; an unknown name returns false
        // without opening a dialog.
        const core::AddressButton* entry = core::FindAddressButton(button);
        if (!entry)
            return false;
        TUI_Config dialog(root, *entry, owner);
        return dialog.exec() == QDialog::Accepted;
    };
}

} // namespace gui
